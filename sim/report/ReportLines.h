// The pieces of the German text reports: labelled lines, padding by characters,
// amounts in "Stücke", the game's settings.
#pragma once

#include "play/Game.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace sim {

inline constexpr std::size_t LabelWidth = 30;

std::string PadRight(std::string_view text, std::size_t width);
std::string PadLeft(std::string_view text, std::size_t width);
// The label padded to LabelWidth, the value, a line break.
std::string Line(std::string_view label, std::string_view value);
// 1234 -> "1.234 Stücke".
std::string Units(std::int64_t amount);
// "Anfangssaldo 100 Stücke, Gewinnvorgabe 50 Stücke, maximaler Verlust 50 Stücke".
std::string SettingsLine(const GameSettings& game);
// A share with two decimals; more for a small share that would otherwise show as 0,00 %.
std::string Share(double share);

} // namespace sim
