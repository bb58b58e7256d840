#include "Text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace sim {

namespace {

// The length of the valid UTF-8 sequence at the start of `text`, or 0.
std::size_t Utf8SequenceLength(std::string_view text)
{
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    std::uint32_t codePoint = 0;
    if (lead < 0x80U) {
        return 1;
    }
    if ((lead & 0xE0U) == 0xC0U) {
        length = 2;
        codePoint = lead & 0x1FU;
    } else if ((lead & 0xF0U) == 0xE0U) {
        length = 3;
        codePoint = lead & 0x0FU;
    } else if ((lead & 0xF8U) == 0xF0U) {
        length = 4;
        codePoint = lead & 0x07U;
    } else {
        return 0;
    }
    if (text.size() < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0U) != 0x80U) {
            return 0;
        }
        codePoint = (codePoint << 6U) | (next & 0x3FU);
    }
    constexpr std::array<std::uint32_t, 5> Smallest{0, 0, 0x80, 0x800, 0x10000};
    if (codePoint < Smallest[length] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return 0;
    }
    return length;
}

std::string Hex(unsigned char byte)
{
    std::array<char, 8> text{};
    std::snprintf(text.data(), text.size(), "\\x%02X", static_cast<unsigned>(byte));
    return text.data();
}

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

std::string GermanPercent(double share, int decimals)
{
    return GermanDecimal(share * 100.0, decimals) + " %";
}

std::string PrintableText(std::string_view bytes, std::size_t maxBytes)
{
    const bool cut = bytes.size() > maxBytes;
    bytes = bytes.substr(0, maxBytes);
    std::string text;
    while (!bytes.empty()) {
        const std::size_t length = Utf8SequenceLength(bytes);
        const auto byte = static_cast<unsigned char>(bytes[0]);
        // C1 controls (U+0080 to U+009F) are as dangerous as C0 ones in a terminal.
        const bool c1 = length == 2 && byte == 0xC2U && static_cast<unsigned char>(bytes[1]) < 0xA0U;
        if (length == 0 || c1 || byte < 0x20U || byte == 0x7FU) {
            text += Hex(byte);
            bytes.remove_prefix(1);
        } else {
            text += bytes.substr(0, length);
            bytes.remove_prefix(length);
        }
    }
    if (cut) {
        text += "…";
    }
    return text;
}

std::string JsonString(std::string_view text)
{
    std::string json = "\"";
    while (!text.empty()) {
        const std::size_t length = Utf8SequenceLength(text);
        const auto byte = static_cast<unsigned char>(text[0]);
        if (length == 0) {
            json += "\\ufffd";
            text.remove_prefix(1);
            continue;
        }
        if (byte == '"' || byte == '\\') {
            json.push_back('\\');
            json.push_back(static_cast<char>(byte));
        } else if (byte < 0x20U) {
            std::array<char, 8> escaped{};
            std::snprintf(escaped.data(), escaped.size(), "\\u%04x", static_cast<unsigned>(byte));
            json += escaped.data();
        } else {
            json += text.substr(0, length);
        }
        text.remove_prefix(length);
    }
    json.push_back('"');
    return json;
}

std::string JsonNumber(std::optional<double> value)
{
    if (!value || !std::isfinite(*value)) {
        return "null";
    }
    std::array<char, 32> text{};
    const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), *value);
    return error == std::errc{} ? std::string(text.data(), end) : "null";
}

std::string JsonNumber(std::int64_t value)
{
    return std::to_string(value);
}

std::string JsonNumber(std::uint64_t value)
{
    return std::to_string(value);
}

} // namespace sim
