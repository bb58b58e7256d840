#include "base/GermanNumbers.h"

#include <array>
#include <charconv>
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

// The number as printf's "%.*f" writes it in the C locale, whatever locale the
// process runs in: Qt sets the C library's locale from the environment, and a German
// one would turn printf's point into a comma.
std::string PlainDecimal(double value, int decimals)
{
    std::array<char, 400> text{}; // the largest double has 309 digits before the point
    const auto [end, error]
        = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, decimals);
    return error == std::errc{} ? std::string(text.data(), end) : std::string("?");
}

} // namespace

std::string GroupedDigits(std::string_view digits)
{
    return Group(digits);
}

std::string GroupedInteger(std::int64_t value)
{
    std::array<char, 24> text{};
    const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), value);
    const std::string_view digits(text.data(), static_cast<std::size_t>(end - text.data()));
    if (value < 0) {
        return "-" + Group(digits.substr(1));
    }
    return Group(digits);
}

std::string GermanDecimal(double value, int decimals)
{
    const std::string text = PlainDecimal(value, decimals);
    std::string_view plain(text);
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

std::string GermanScientific(double value, int decimals)
{
    std::array<char, 48> text{};
    const auto [end, error]
        = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::scientific, decimals);
    std::string result = error == std::errc{} ? std::string(text.data(), end) : std::string("?");
    for (char& c : result) {
        if (c == '.') {
            c = ',';
        }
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
