// Charts of a run as PNG or SVG. They are drawn with Qt GUI by a module that is loaded
// on the first call (PlotModule.h), so a run without a chart loads no Qt at all.
#pragma once

#include "exact/Exact.h"
#include "exact/Sweep.h"
#include "play/Backtest.h"
#include "stats/Simulate.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace simcli {

// Whether this build draws charts (it does; the command line asks before a run).
bool PlotsAvailable() noexcept;

enum class ChartFormat : std::uint8_t { Png, Svg };

// The balance over the coups of one backtested file.
struct BalanceLine {
    std::string file;
    std::vector<std::pair<std::int64_t, std::int32_t>> points; // (coup, balance), from coup 0
    std::optional<sim::Notice> firstNotice;
};

// The distribution of final balances, stacked by the reason each game stopped, as the
// bytes of a PNG or SVG file. Each function throws std::runtime_error when the chart
// cannot be drawn, the module cannot be loaded among them.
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
