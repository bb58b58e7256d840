// Plot.h for the program: each chart is handed to the module, loaded on the first call.
#include "Plot.h"

#include "PlotModule.h"
#include "PlotModuleFile.h"

#include <cstring>
#include <stdexcept>

namespace simcli {

namespace {

const PlotModuleFunctions& Module()
{
    static const PlotModuleFunctions* const functions = [] {
        const PlotModuleFunctions* loaded = LoadPlotModule();
        if (!SameBuild(*loaded)) {
            throw std::runtime_error("das Diagrammmodul gehört zu einem anderen Build von kolvarin-sim");
        }
        return loaded;
    }();
    return *functions;
}

template <typename Function, typename... Arguments> std::string Drawn(Function function, const Arguments&... arguments)
{
    std::string bytes;
    std::string error;
    if (!function(arguments..., bytes, error)) {
        throw std::runtime_error(error);
    }
    return bytes;
}

} // namespace

bool SameBuild(const PlotModuleFunctions& module) noexcept
{
    return module.version == PlotModuleVersion && module.identity != nullptr
        && std::strcmp(module.identity, PlotBuildIdentity) == 0;
}

bool PlotsAvailable() noexcept
{
    return true;
}

std::string PlotSimulation(ChartFormat format, const sim::SimulateOptions& options, const sim::Tally& tally)
{
    return Drawn(Module().simulation, format, options, tally);
}

std::string PlotBacktest(ChartFormat format, const sim::GameSettings& game, const std::vector<BalanceLine>& lines)
{
    return Drawn(Module().backtest, format, game, lines);
}

std::string PlotExact(ChartFormat format, const sim::ExactOptions& options, const sim::ExactResult& result)
{
    return Drawn(Module().exact, format, options, result);
}

std::string PlotSweep(ChartFormat format, const sim::SweepOptions& options, const std::vector<sim::SweepPoint>& points)
{
    return Drawn(Module().sweep, format, options, points);
}

} // namespace simcli
