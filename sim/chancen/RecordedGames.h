// A spin file played game after game, as `kolvarin-sim backtest --restart` plays it:
// a new game from the starting balance after each notice, until the file ends.
#pragma once

#include "Plot.h"
#include "play/Game.h"
#include "stats/RestartComparison.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace chancen {

// The games whose balance lines are kept for the picture.
inline constexpr std::size_t MaxShownGames = 50;

struct RecordedGames {
    std::string file;
    sim::GameSettings game;
    sim::RestartComparison comparison{0};
    std::int64_t coups = 0;
    std::vector<simcli::BalanceLine> lines; // the first MaxShownGames games
};

// Reads and plays the file through kolvarin-sim's reader; `bytesRead` follows the
// reading. None when `cancelled` said so before the end. Throws what the reader and
// the backtest throw (sim::SpinFileOpenError, sim::SpinFileError, std::runtime_error).
std::optional<RecordedGames> PlayRecorded(const std::string& path, const sim::GameSettings& game,
    std::atomic<std::uint64_t>* bytesRead, std::uint64_t* size, const std::function<bool()>& cancelled);

} // namespace chancen
