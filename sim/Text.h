// Text for people and for programs: German numbers (decimal comma, grouped
// thousands), control-safe quoting of file content, JSON strings and numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sim {

// 1234567 -> "1.234.567".
std::string GroupedInteger(std::int64_t value);
// 1234.5678 with 2 decimals -> "1.234,57"; negative numbers with "-".
std::string GermanDecimal(double value, int decimals);
// A share 0.4123 with 2 decimals -> "41,23 %".
std::string GermanPercent(double share, int decimals);

// At most maxBytes of the text, with valid UTF-8 kept and every control character
// or invalid byte written as \xNN, so that file content cannot drive a terminal;
// "…" marks a cut.
std::string PrintableText(std::string_view bytes, std::size_t maxBytes);

// A JSON string literal; invalid UTF-8 becomes U+FFFD.
std::string JsonString(std::string_view text);
// The shortest text that reads back as the same double; "null" for none or non-finite.
std::string JsonNumber(std::optional<double> value);
std::string JsonNumber(std::int64_t value);
std::string JsonNumber(std::uint64_t value);

} // namespace sim
