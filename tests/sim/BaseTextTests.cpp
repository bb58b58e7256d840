// The plain text helpers under every report: UTF-8 sequences and grouped numbers,
// each against an independent model.
#include "base/GermanNumbers.h"
#include "base/PrintableText.h"
#include "base/Utf8.h"
#include "report/Json.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// The shortest UTF-8 form of a code point, written out by its bit pattern.
std::string Encode(std::uint32_t c)
{
    std::string s;
    auto put = [&s](std::uint32_t byte) { s.push_back(static_cast<char>(static_cast<unsigned char>(byte))); };
    if (c < 0x80) {
        put(c);
    } else if (c < 0x800) {
        put(0xC0 | (c >> 6));
        put(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        put(0xE0 | (c >> 12));
        put(0x80 | ((c >> 6) & 0x3F));
        put(0x80 | (c & 0x3F));
    } else {
        put(0xF0 | (c >> 18));
        put(0x80 | ((c >> 12) & 0x3F));
        put(0x80 | ((c >> 6) & 0x3F));
        put(0x80 | (c & 0x3F));
    }
    return s;
}

TEST(Utf8, SequencesAtTheEdgesOfEachForm)
{
    struct Case {
        const char* bytes;
        std::size_t length; // 0: refused
    };
    const Case cases[] = {
        {"a", 1},
        {"\x7F", 1},
        {"\xC2\x80", 2}, // U+0080, the first two-byte form
        {"\xC3\xA4x", 2},
        {"\xDF\xBF", 2},
        {"\xE0\xA0\x80", 3}, // U+0800
        {"\xE2\x82\xAC", 3},
        {"\xED\x9F\xBF", 3}, // U+D7FF, below the surrogates
        {"\xEE\x80\x80", 3}, // U+E000, above them
        {"\xEF\xBB\xBF", 3}, // the byte-order mark
        {"\xF0\x90\x80\x80", 4}, // U+10000
        {"\xF4\x8F\xBF\xBF", 4}, // U+10FFFF, the last code point
        // Overlong forms: a shorter one exists.
        {"\xC0\x80", 0},
        {"\xC0\xAF", 0},
        {"\xC1\xBF", 0},
        {"\xE0\x80\x80", 0},
        {"\xE0\x80\xAF", 0},
        {"\xE0\x9F\xBF", 0},
        {"\xF0\x80\x80\x80", 0},
        {"\xF0\x80\x80\xAF", 0},
        {"\xF0\x8F\xBF\xBF", 0},
        // Surrogates, beyond U+10FFFF, bytes that never lead.
        {"\xED\xA0\x80", 0},
        {"\xED\xBF\xBF", 0},
        {"\xF4\x90\x80\x80", 0},
        {"\xF7\xBF\xBF\xBF", 0},
        {"\xF8\x88\x80\x80\x80", 0},
        {"\xFC\x84\x80\x80\x80\x80", 0},
        {"\xFE", 0},
        {"\xFF", 0},
        {"\x80", 0},
        {"\xBF", 0},
        // Cut short or broken off by a byte that does not continue.
        {"\xC3", 0},
        {"\xE2\x82", 0},
        {"\xF0\x9F\x98", 0},
        {"\xC3\x41", 0},
        {"\xE2\x28\xA1", 0},
        {"\xF0\x9F\xC0\x80", 0},
        {"", 0},
    };
    for (const Case& c : cases) {
        const std::string text(c.bytes);
        SCOPED_TRACE(::testing::PrintToString(text));
        EXPECT_EQ(sim::Utf8SequenceLength(text), c.length);
    }
}

// Every string of two and three bytes, and every four-byte one with a four-byte lead
// and continuation bytes, is taken exactly when it is the shortest form of a code
// point that is not a surrogate.
TEST(Utf8, EveryShortStringAgainstTheEncoder)
{
    std::vector<bool> valid2(1U << 16U);
    std::vector<bool> valid3(1U << 24U);
    std::vector<bool> valid4(1U << 21U); // lead F0..F7 (3 bits), three continuations (6 bits each)
    for (std::uint32_t c = 0x80; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) {
            continue;
        }
        const std::string s = Encode(c);
        auto b = [&s](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(s[i])); };
        if (s.size() == 2) {
            valid2[b(0) << 8U | b(1)] = true;
        } else if (s.size() == 3) {
            valid3[b(0) << 16U | b(1) << 8U | b(2)] = true;
        } else {
            valid4[(b(0) & 7U) << 18U | (b(1) & 0x3FU) << 12U | (b(2) & 0x3FU) << 6U | (b(3) & 0x3FU)] = true;
        }
    }
    std::string text(4, '\0');
    auto set = [&text](std::size_t i, std::uint32_t byte) { text[i] = static_cast<char>(byte); };
    int wrong = 0;
    auto check = [&](std::size_t length, std::size_t expected) {
        const std::size_t got = sim::Utf8SequenceLength(std::string_view(text.data(), length));
        if (got != expected && ++wrong <= 5) {
            ADD_FAILURE() << ::testing::PrintToString(text.substr(0, length)) << " gives " << got << ", not "
                          << expected;
        }
    };
    // The length of the valid sequence a string of two or three bytes starts with.
    auto shorter = [](std::uint32_t lead, std::uint32_t pair, const std::vector<bool>& two) -> std::size_t {
        if (lead < 0x80) {
            return 1;
        }
        return two[pair] ? 2 : 0;
    };
    for (std::uint32_t i = 0; i < valid2.size(); ++i) {
        set(0, i >> 8U);
        set(1, i & 0xFFU);
        check(2, valid2[i] ? 2U : (i >> 8U) < 0x80 ? 1U : 0U);
    }
    for (std::uint32_t i = 0; i < valid3.size(); ++i) {
        set(0, i >> 16U);
        set(1, (i >> 8U) & 0xFFU);
        set(2, i & 0xFFU);
        check(3, valid3[i] ? 3 : shorter(i >> 16U, i >> 8U, valid2));
    }
    for (std::uint32_t i = 0; i < valid4.size(); ++i) {
        set(0, 0xF0U | (i >> 18U));
        set(1, 0x80U | ((i >> 12U) & 0x3FU));
        set(2, 0x80U | ((i >> 6U) & 0x3FU));
        set(3, 0x80U | (i & 0x3FU));
        check(4, valid4[i] ? 4 : 0);
    }
    EXPECT_EQ(wrong, 0);
}

TEST(Utf8, CharactersCountNoContinuationByte)
{
    EXPECT_EQ(sim::Utf8Characters(""), 0U);
    EXPECT_EQ(sim::Utf8Characters("Größe 3 € 𝄞"), 11U);
}

// Every control character a terminal acts on is written as \xNN: C0, DEL and each of
// the C1 controls U+0080 to U+009F (two bytes each); what is printable stays.
TEST(Text, PrintableTextEscapesEveryControl)
{
    auto hex = [](unsigned byte) {
        std::array<char, 8> text{};
        std::snprintf(text.data(), text.size(), "\\x%02X", byte);
        return std::string(text.data());
    };
    for (unsigned byte = 0; byte < 0x20; ++byte) {
        EXPECT_EQ(sim::PrintableText(std::string(1, static_cast<char>(byte)), 10), hex(byte)) << byte;
    }
    EXPECT_EQ(sim::PrintableText("\x7F", 10), "\\x7F");
    for (unsigned second = 0x80; second < 0xA0; ++second) {
        const std::string c1{'\xC2', static_cast<char>(second)};
        EXPECT_EQ(sim::PrintableText(c1, 10), hex(0xC2) + hex(second)) << second;
    }
    for (const char* kept : {" ~", "\xC3\xA4", "\xF0\x9D\x84\x9E"}) {
        EXPECT_EQ(sim::PrintableText(kept, 10), kept);
    }
    // Characters that would not show are named.
    EXPECT_EQ(sim::PrintableText("\xC2\xA0", 10), "<U+00A0>");
    EXPECT_EQ(sim::PrintableText("\xEF\xBB\xBF", 10), "<U+FEFF>");
    EXPECT_EQ(sim::PrintableText("\xC0\xAF", 10), "\\xC0\\xAF");
    // The cut is marked only where bytes were left out.
    EXPECT_EQ(sim::PrintableText("abcd", 4), "abcd");
    EXPECT_EQ(sim::PrintableText("abcde", 4), "abcd…");
}

// JSON strings escape every byte below 0x20 and nothing printable.
TEST(Text, JsonStringEscapesEveryControlCharacter)
{
    for (unsigned byte = 0; byte < 0x20; ++byte) {
        std::array<char, 8> escaped{};
        std::snprintf(escaped.data(), escaped.size(), "\\u%04x", byte);
        EXPECT_EQ(sim::JsonString(std::string(1, static_cast<char>(byte))), "\"" + std::string(escaped.data()) + "\"")
            << byte;
    }
    EXPECT_EQ(sim::JsonString(" ~\x7F"), "\" ~\x7F\"");
}

// Grouping by an independent rule: three digits at a time from the right, the sign
// apart.
std::string GroupedByThousands(std::int64_t value)
{
    const bool negative = value < 0;
    auto rest = negative ? std::uint64_t{0} - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::string text;
    do {
        std::string group = std::to_string(rest % 1000);
        rest /= 1000;
        if (rest != 0) {
            group.insert(0, 3 - group.size(), '0');
            group.insert(0, ".");
        }
        text.insert(0, group);
    } while (rest != 0);
    return negative ? "-" + text : text;
}

TEST(Text, GroupedIntegersOfEveryLengthAndSign)
{
    std::vector<std::int64_t> values{
        std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()};
    std::int64_t power = 1;
    for (int digits = 1; digits <= 18; ++digits, power *= 10) {
        for (const std::int64_t v : {power, power * 10 - 1, power * 2 + 3}) {
            values.push_back(v);
            values.push_back(-v);
        }
    }
    std::mt19937_64 random(7);
    for (int i = 0; i < 2000; ++i) {
        values.push_back(static_cast<std::int64_t>(random()) >> (random() % 63));
    }
    for (const std::int64_t v : values) {
        ASSERT_EQ(sim::GroupedInteger(v), GroupedByThousands(v)) << v;
    }
    EXPECT_EQ(sim::GroupedInteger(-157), "-157");
    EXPECT_EQ(sim::GroupedInteger(-157000), "-157.000");
}

TEST(Text, NegativeDecimalsGroupTheirDigitsOnly)
{
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    const Case cases[] = {
        {-157.0, 0, "-157"},
        {-157.25, 2, "-157,25"},
        {-999.5, 1, "-999,5"},
        {-157000.0, 0, "-157.000"},
        {-123456.75, 2, "-123.456,75"},
        {-1.5, 1, "-1,5"},
        {-0.004, 2, "0,00"},
        {157000.0, 0, "157.000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sim::GermanDecimal(c.value, c.decimals), c.text) << c.value;
    }
    EXPECT_EQ(sim::SignedGermanDecimal(-157000.0, 0), "-157.000");
    EXPECT_EQ(sim::SignedGermanDecimal(157000.0, 0), "+157.000");
    EXPECT_EQ(sim::GermanPercent(-1.57, 1), "-157,0 %");
}

} // namespace
