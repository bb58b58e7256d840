// UTF-8 as the reports and the reader need it: valid sequences and character counts.
#pragma once

#include <cstddef>
#include <string_view>

namespace sim {

// Whether a byte continues a multi-byte sequence (10xxxxxx).
constexpr bool IsContinuationByte(unsigned char byte) noexcept
{
    return (byte & 0xC0U) == 0x80U;
}

// The length of the valid UTF-8 sequence at the start of `text`, or 0 (also for an
// empty text).
std::size_t Utf8SequenceLength(std::string_view text);

// Characters in a UTF-8 text: every byte but a continuation byte.
std::size_t Utf8Characters(std::string_view text);

} // namespace sim
