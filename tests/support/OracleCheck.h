// Checks one raw input against the oracle in both readings the fuzz target uses:
// the bytes as Latin-1 code units (plain ASCII text reads as itself) and as
// little-endian UTF-16 code units (any trailing odd byte is ignored).
#pragma once

#include "IntegerOracle.h"
#include "ParseInteger.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace oracle {

inline std::u16string BytesAsLatin1(const std::uint8_t* data, std::size_t size)
{
    std::u16string text;
    text.reserve(size);
    for (std::size_t i = 0; i < size; ++i) {
        text.push_back(static_cast<char16_t>(data[i]));
    }
    return text;
}

inline std::u16string BytesAsUtf16(const std::uint8_t* data, std::size_t size)
{
    std::u16string text;
    text.reserve(size / 2);
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8U)));
    }
    return text;
}

inline std::string Describe(const std::optional<std::int32_t>& value)
{
    return value ? std::to_string(*value) : std::string("reject");
}

// Empty when ParseInteger and the oracle agree, else a description of the mismatch.
inline std::string CompareWithOracle(std::u16string_view text)
{
    const auto actual = ParseInteger(text);
    const auto expected = ParseIntegerOracle(text);
    if (actual == expected) {
        return {};
    }
    std::string units;
    for (const char16_t c : text) {
        units += std::to_string(static_cast<unsigned>(c)) + ' ';
    }
    return "code units [ " + units + "]: ParseInteger " + Describe(actual) + ", oracle " + Describe(expected);
}

inline std::string CheckInput(const std::uint8_t* data, std::size_t size)
{
    std::string report = CompareWithOracle(BytesAsLatin1(data, size));
    if (report.empty()) {
        report = CompareWithOracle(BytesAsUtf16(data, size));
    }
    return report;
}

} // namespace oracle
