// Numbers as the windows write them: decimal comma, thousands grouped by dots.
// Independent of the C library's locale.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sim {

// 1234567 -> "1.234.567".
std::string GroupedInteger(std::int64_t value);
// The digits of a non-negative integer of any length grouped alike: "18446744073709551616"
// -> "18.446.744.073.709.551.616".
std::string GroupedDigits(std::string_view digits);
// 1234.5678 with 2 decimals -> "1.234,57"; negative numbers with "-".
std::string GermanDecimal(double value, int decimals);
// 2.3e-13 with 1 decimal -> "2,3e-13".
std::string GermanScientific(double value, int decimals);
// As GermanDecimal, with "+" before a positive number: a result, not an amount.
std::string SignedGermanDecimal(double value, int decimals);
// A share 0.4123 with 2 decimals -> "41,23 %".
std::string GermanPercent(double share, int decimals);

} // namespace sim
