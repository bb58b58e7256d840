#include "report/GermanNumbers.h"

#include <array>
#include <cstdio>
#include <string_view>

namespace sim {

namespace {

// Digits of a non-negative integer text grouped by dots.
std::string Group(std::string_view digits)
{
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i != 0 && (digits.size() - i) % 3 == 0) {
            grouped.push_back('.');
        }
        grouped.push_back(digits[i]);
    }
    return grouped;
}

} // namespace

std::string GroupedInteger(std::int64_t value)
{
    const std::string digits = std::to_string(value);
    if (value < 0) {
        return "-" + Group(std::string_view(digits).substr(1));
    }
    return Group(digits);
}

std::string GermanDecimal(double value, int decimals)
{
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), "%.*f", decimals, value);
    std::string_view plain(text.data());
    std::string result;
    if (!plain.empty() && plain.front() == '-') {
        plain.remove_prefix(1);
        // A value that rounds to zero is shown without a sign.
        if (plain.find_first_not_of("0.") != std::string_view::npos) {
            result = "-";
        }
    }
    const std::size_t point = plain.find('.');
    result += Group(plain.substr(0, point));
    if (point != std::string_view::npos) {
        result += ",";
        result += plain.substr(point + 1);
    }
    return result;
}

std::string SignedGermanDecimal(double value, int decimals)
{
    std::string text = GermanDecimal(value, decimals);
    if (text.front() != '-' && text.find_first_not_of("0,.") != std::string::npos) {
        text.insert(0, "+");
    }
    return text;
}

std::string GermanPercent(double share, int decimals)
{
    return GermanDecimal(share * 100.0, decimals) + " %";
}

} // namespace sim
