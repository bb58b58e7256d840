// File content made safe to show on a terminal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sim {

// At most maxBytes of the text, with valid UTF-8 kept and every control character
// or invalid byte written as \xNN, so that file content cannot drive a terminal, and
// every character that would not show (a no-break space, a byte-order mark, a
// zero-width or direction character) written as <U+XXXX>; "…" marks a cut.
std::string PrintableText(std::string_view bytes, std::size_t maxBytes);

} // namespace sim
