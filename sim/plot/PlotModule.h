// The border between kolvarin-sim and the module that draws its charts
// (kolvarin-sim-plot.so or .dll): one exported function that hands out a table of the
// chart functions. Both sides come from the same build; the signature checks it.
#pragma once

#include "Plot.h"

#include <cstdint>
#include <string>
#include <vector>

namespace simcli {

// Each draws a chart into `bytes`, or says why it cannot in `error` and returns false:
// no exception crosses the module's border.
struct PlotModuleFunctions {
    std::uint64_t signature;
    bool (*simulation)(ChartFormat format, const sim::SimulateOptions& options, const sim::Tally& tally,
        std::string& bytes, std::string& error);
    bool (*backtest)(ChartFormat format, const sim::GameSettings& game, const std::vector<BalanceLine>& lines,
        std::string& bytes, std::string& error);
    bool (*exact)(ChartFormat format, const sim::ExactOptions& options, const sim::ExactResult& result,
        std::string& bytes, std::string& error);
    bool (*sweep)(ChartFormat format, const sim::SweepOptions& options, const std::vector<sim::SweepPoint>& points,
        std::string& bytes, std::string& error);
};

// Changes with the table's version and with the size of what the functions are given,
// so a module of another build is refused rather than misread.
inline constexpr std::uint64_t PlotModuleSignature = (std::uint64_t{1} << 56) ^ (sizeof(PlotModuleFunctions) << 48)
    ^ (sizeof(sim::SimulateOptions) << 40) ^ (sizeof(sim::Tally) << 28) ^ (sizeof(sim::ExactOptions) << 20)
    ^ (sizeof(sim::ExactResult) << 12) ^ (sizeof(sim::SweepOptions) << 6) ^ sizeof(BalanceLine)
    ^ (sizeof(sim::SweepPoint) << 3);

} // namespace simcli

// The module's one exported function.
extern "C" {
using PlotModuleEntry = const simcli::PlotModuleFunctions* (*)();
}
inline constexpr const char* PlotModuleEntryName = "kolvarin_sim_plot_functions";
