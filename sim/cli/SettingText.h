// The settings kolvarin-sim takes as numbers, read from text exactly as its options
// read them: the same ranges and the same German reasons. A window's fields use this
// to take what the command line takes; nothing here knows the command line itself.
#pragma once

#include "exact/Sweep.h"
#include "play/Game.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace simcli {

// What a numeric setting is.
enum class SettingKind {
    Amount, // a balance, target or loss limit: whole units in the engine's 32 bits
    Coups, // a cap on a game's coups
    Games,
    Threads,
};

// The whole numbers a setting may take: lowest to highest, both included.
struct NumberRange {
    std::int64_t lowest;
    std::uint64_t highest;
};

inline constexpr NumberRange AmountRange{
    std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()};
inline constexpr NumberRange CoupsRange{1, std::numeric_limits<std::int32_t>::max()};
inline constexpr NumberRange GamesRange{1, std::numeric_limits<std::int64_t>::max()};
inline constexpr NumberRange ThreadsRange{1, 1024};
inline constexpr NumberRange SeedRange{0, std::numeric_limits<std::uint64_t>::max()};

NumberRange RangeOf(SettingKind kind);

// "-2.147.483.648 bis 2.147.483.647": a range as the messages and the help give it.
std::string GermanRange(NumberRange range);

// A whole number, with one optional sign, within the kind's range; else the German
// reason, which quotes the text: "„abc“ ist keine ganze Zahl", or "„1025“ liegt
// außerhalb von 1 bis 1.024".
std::variant<std::int64_t, std::string> ParseSetting(SettingKind kind, std::string_view text);

// Why the two levels of a game, start + target and start - limit, cannot be played: the
// engine compares the balance with them in 32 bits. None when both fit.
std::optional<std::string> LevelsProblem(const sim::GameSettings& game);

// The seed of the random numbers: 0 to 2^64 - 1.
std::variant<std::uint64_t, std::string> ParseSeed(std::string_view text);

// A grid of amounts "A:B:SCHRITT", or "A" alone for the one amount A; B need not fall
// on the step. Else the German reason, quoting the text.
std::variant<sim::GridRange, std::string> ParseGrid(std::string_view text);

} // namespace simcli
