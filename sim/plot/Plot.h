// Charts of a run as PNG or SVG, drawn with Qt Charts without a display. A build
// without Qt Charts has the same functions, and PlotsAvailable() says false.
#pragma once

#include "play/Backtest.h"
#include "exact/Exact.h"
#include "play/Simulate.h"
#include "exact/Sweep.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace simcli {

// Whether this build draws charts.
bool PlotsAvailable() noexcept;

enum class ChartFormat : std::uint8_t { Png, Svg };

// The balance over the coups of one backtested file.
struct BalanceLine {
    std::string file;
    std::vector<std::pair<std::int64_t, std::int32_t>> points; // (coup, balance), from coup 0
    std::optional<sim::Notice> firstNotice;
};

// The distribution of final balances, stacked by the reason each game stopped, as the
// bytes of a PNG or SVG file. Throws std::runtime_error when it cannot be drawn.
std::string PlotSimulation(ChartFormat format, const sim::SimulateOptions& options, const sim::Tally& tally);

// The balance over the coups, with the target and loss levels and the first notice.
std::string PlotBacktest(ChartFormat format, const sim::GameSettings& game, const std::vector<BalanceLine>& lines);

// The exact distribution of the final balance (by how the game ends) above the
// distribution of the game's length.
std::string PlotExact(ChartFormat format, const sim::ExactOptions& options, const sim::ExactResult& result);

// Two maps over the grid, targets across and limits down: the chance of the target
// and the expected result of a game.
std::string PlotSweep(ChartFormat format, const sim::SweepOptions& options, const std::vector<sim::SweepPoint>& points);

} // namespace simcli
