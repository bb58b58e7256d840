// A second, deliberately plain reading of the integer text rules, used to check
// ParseInteger: the fuzz target, the corpus replay and the conversion tests share it.
// It works on 64-bit values and a trimmed digit string instead of a running limit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace oracle {

constexpr int DigitValue(char16_t c, int base) noexcept
{
    int value = -1;
    if (c >= u'0' && c <= u'9') {
        value = c - u'0';
    } else if (c >= u'a' && c <= u'f') {
        value = c - u'a' + 10;
    } else if (c >= u'A' && c <= u'F') {
        value = c - u'A' + 10;
    }
    return value < base ? value : -1;
}

// Reduces a 64-bit value modulo 2^32 into the signed 32-bit range.
constexpr std::int32_t Wrap32(std::int64_t value) noexcept
{
    constexpr std::int64_t modulus = std::int64_t{1} << 32;
    std::int64_t r = value % modulus;
    if (r < 0) {
        r += modulus;
    }
    if (r >= modulus / 2) {
        r -= modulus;
    }
    return static_cast<std::int32_t>(r);
}

constexpr std::optional<std::int32_t> ParseIntegerOracle(std::u16string_view text) noexcept
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == u' ') {
        ++i;
    }
    std::int64_t sign = 1;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        sign = text[i] == u'-' ? -1 : 1;
        ++i;
    }
    std::u16string_view body = text.substr(i);
    int base = 10;
    if (body.starts_with(u"0x") || body.starts_with(u"0X")) {
        base = 16;
        body.remove_prefix(2);
    } else if (body.starts_with(u"$") || body.starts_with(u"x") || body.starts_with(u"X")) {
        base = 16;
        body.remove_prefix(1);
    }
    if (body.empty()) {
        return std::nullopt;
    }
    for (const char16_t c : body) {
        if (DigitValue(c, base) < 0) {
            return std::nullopt;
        }
    }
    while (body.size() > 1 && body.front() == u'0') {
        body.remove_prefix(1);
    }
    // 10 decimal digits may still exceed the range; 9 hex digits never fit 32 bits.
    if ((base == 10 && body.size() > 10) || (base == 16 && body.size() > 8)) {
        return std::nullopt;
    }
    std::int64_t magnitude = 0;
    for (const char16_t c : body) {
        magnitude = magnitude * base + DigitValue(c, base);
    }
    if (base == 10) {
        const std::int64_t value = sign * magnitude;
        if (value < INT32_MIN || value > INT32_MAX) {
            return std::nullopt;
        }
        return static_cast<std::int32_t>(value);
    }
    // Hexadecimal: the 32-bit pattern read as two's complement, then negated in 32 bits.
    return Wrap32(sign * Wrap32(magnitude));
}

} // namespace oracle
