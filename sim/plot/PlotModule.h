// The border between kolvarin-sim and the module that draws its charts
// (kolvarin-sim-plot.so or .dll): one exported function that hands out a table of the
// chart functions. Both sides come from the same build; the build identity checks it.
#pragma once

#include "Plot.h"
#include "PlotBuildIdentity.h"

#include <cstdint>
#include <string>
#include <vector>

namespace simcli {

// Each draws a chart into `bytes`, or says why it cannot in `error` and returns false:
// no exception crosses the module's border.
struct PlotModuleFunctions {
    std::uint64_t version; // PlotModuleVersion: the layout of this table up to `identity`
    const char* identity; // PlotBuildIdentity of the module's build
    bool (*simulation)(ChartFormat format, const sim::SimulateOptions& options, const sim::Tally& tally,
        std::string& bytes, std::string& error);
    bool (*backtest)(ChartFormat format, const sim::GameSettings& game, const std::vector<BalanceLine>& lines,
        std::string& bytes, std::string& error);
    bool (*exact)(ChartFormat format, const sim::ExactOptions& options, const sim::ExactResult& result,
        std::string& bytes, std::string& error);
    bool (*sweep)(ChartFormat format, const sim::SweepOptions& options, const std::vector<sim::SweepPoint>& points,
        std::string& bytes, std::string& error);
};

// "KSPLOT" and the table's layout 2: a table whose first field is neither (an older
// module) is refused before its identity is read.
inline constexpr std::uint64_t PlotModuleVersion = 0x4B53504C4F540002;

// Whether a module's table comes from this build: its version and its build identity,
// fixed when CMake configured the build from the headers whose types the functions
// are given (a change to any of them changes it, whether or not a size changes).
bool SameBuild(const PlotModuleFunctions& module) noexcept;

} // namespace simcli

// The module's one exported function.
extern "C" {
using PlotModuleEntry = const simcli::PlotModuleFunctions* (*)();
}
inline constexpr const char* PlotModuleEntryName = "kolvarin_sim_plot_functions";
