#include "base/PrintableText.h"

#include "base/Utf8.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace sim {

namespace {

std::string Hex(unsigned char byte)
{
    std::array<char, 8> text{};
    std::snprintf(text.data(), text.size(), "\\x%02X", static_cast<unsigned>(byte));
    return text.data();
}

// The code point of a valid sequence of `length` bytes.
char32_t CodePoint(std::string_view sequence, std::size_t length)
{
    static constexpr std::array<unsigned, 5> LeadBits{0, 0x7FU, 0x1FU, 0x0FU, 0x07U};
    char32_t point = static_cast<unsigned char>(sequence[0]) & LeadBits[length];
    for (std::size_t i = 1; i < length; ++i) {
        point = (point << 6U) | (static_cast<unsigned char>(sequence[i]) & 0x3FU);
    }
    return point;
}

// Characters that show as nothing or as a plain space, so that a message would hide
// them: other spaces, zero-width and joining characters, direction marks and
// overrides, the byte-order mark, invisible operators, fillers, variation selectors
// and tags.
bool Invisible(char32_t point)
{
    struct Range {
        char32_t first;
        char32_t last;
    };
    static constexpr std::array<Range, 18> Ranges{{
        {0x00A0, 0x00A0}, // no-break space
        {0x00AD, 0x00AD}, // soft hyphen
        {0x034F, 0x034F}, // combining grapheme joiner
        {0x061C, 0x061C}, // Arabic letter mark
        {0x115F, 0x1160}, // Hangul fillers
        {0x17B4, 0x17B5}, // Khmer inherent vowels
        {0x180B, 0x180F}, // Mongolian variation selectors and vowel separator
        {0x2000, 0x200F}, // spaces, zero-width characters, direction marks
        {0x2028, 0x202F}, // line and paragraph separators, embeddings, narrow no-break space
        {0x205F, 0x206F}, // medium space, word joiner, invisible operators, isolates
        {0x3000, 0x3000}, // ideographic space
        {0x3164, 0x3164}, // Hangul filler
        {0xFE00, 0xFE0F}, // variation selectors
        {0xFEFF, 0xFEFF}, // byte-order mark, zero-width no-break space
        {0xFFA0, 0xFFA0}, // halfwidth Hangul filler
        {0xFFF0, 0xFFFB}, // interlinear annotation and unassigned specials
        {0x1D173, 0x1D17A}, // musical formatting
        {0xE0000, 0xE0FFF}, // tags and variation selectors supplement
    }};
    return std::any_of(Ranges.begin(), Ranges.end(),
        [point](const Range& range) { return range.first <= point && point <= range.last; });
}

// "<U+00A0>", "<U+1D173>".
std::string Notation(char32_t point)
{
    std::array<char, 16> text{};
    std::snprintf(text.data(), text.size(), "<U+%04X>", static_cast<unsigned>(point));
    return text.data();
}

} // namespace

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
            const char32_t point = length > 1 ? CodePoint(bytes, length) : char32_t{byte};
            if (Invisible(point)) {
                text += Notation(point);
            } else {
                text += bytes.substr(0, length);
            }
            bytes.remove_prefix(length);
        }
    }
    if (cut) {
        text += "…";
    }
    return text;
}

} // namespace sim
