// JSON strings and numbers for the reports.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sim {

// A JSON string literal; invalid UTF-8 becomes U+FFFD.
std::string JsonString(std::string_view text);
// The shortest text that reads back as the same double; "null" for none or non-finite.
std::string JsonNumber(std::optional<double> value);
std::string JsonNumber(std::int64_t value);
std::string JsonNumber(std::uint64_t value);

} // namespace sim
