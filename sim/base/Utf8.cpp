/*
 * Checks UTF-8 strictly for the one sequence at the start of a text, and counts characters over a
 * whole text without checking it.
 */
#include "base/Utf8.h"

#include <array>
#include <cstdint>

namespace sim {

std::size_t Utf8SequenceLength(std::string_view text)
{
    if (text.empty()) {
        return 0;
    }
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
    // Must come before the loop, which reads up to `length` bytes; a sequence cut off by the end
    // of the text gives 0.
    if (text.size() < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if (!IsContinuationByte(next)) {
            return 0;
        }
        codePoint = (codePoint << 6U) | (next & 0x3FU);
    }
    // The least code point that needs each length, indexed by length: overlong C0 AF decodes to
    // 0x2F, below 0x80, and gives 0.
    constexpr std::array<std::uint32_t, 5> Smallest{0, 0, 0x80, 0x800, 0x10000};
    if (codePoint < Smallest[length] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return 0;
    }
    return length;
}

std::size_t Utf8Characters(std::string_view text)
{
    // Malformed input is not rejected: a stray continuation byte adds nothing.
    std::size_t count = 0;
    for (const char byte : text) {
        count += IsContinuationByte(static_cast<unsigned char>(byte)) ? 0U : 1U;
    }
    return count;
}

} // namespace sim
