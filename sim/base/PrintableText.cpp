#include "base/PrintableText.h"

#include "base/Utf8.h"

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
            text += bytes.substr(0, length);
            bytes.remove_prefix(length);
        }
    }
    if (cut) {
        text += "…";
    }
    return text;
}

} // namespace sim
