// The module's entry: the table of chart functions, each drawing with the offscreen
// application and turning a failure into its text.
#include "PlotModule.h"

#include "Charts.h"
#include "PlotApplication.h"

#include <exception>
#include <new>

namespace simcli {

namespace {

template <typename Draw> bool Guarded(std::string& bytes, std::string& error, Draw draw)
{
    try {
        const PlotApplication application;
        bytes = draw();
        return true;
    } catch (const std::bad_alloc&) {
        error = "zu wenig Speicher";
    } catch (const std::exception& failure) {
        error = failure.what();
    }
    return false;
}

constexpr PlotModuleFunctions Functions{
    PlotModuleVersion,
    PlotBuildIdentity,
    [](ChartFormat format, const sim::SimulateOptions& options, const sim::Tally& tally, std::string& bytes,
        std::string& error) { return Guarded(bytes, error, [&] { return DrawSimulation(format, options, tally); }); },
    [](ChartFormat format, const sim::GameSettings& game, const std::vector<BalanceLine>& lines, std::string& bytes,
        std::string& error) { return Guarded(bytes, error, [&] { return DrawBacktest(format, game, lines); }); },
    [](ChartFormat format, const sim::ExactOptions& options, const sim::ExactResult& result, std::string& bytes,
        std::string& error) { return Guarded(bytes, error, [&] { return DrawExact(format, options, result); }); },
    [](ChartFormat format, const sim::SweepOptions& options, const std::vector<sim::SweepPoint>& points,
        std::string& bytes,
        std::string& error) { return Guarded(bytes, error, [&] { return DrawSweep(format, options, points); }); },
};

} // namespace

} // namespace simcli

#if defined(_WIN32)
#define KOLVARIN_PLOT_EXPORT __declspec(dllexport)
#else
#define KOLVARIN_PLOT_EXPORT __attribute__((visibility("default")))
#endif

extern "C" KOLVARIN_PLOT_EXPORT const simcli::PlotModuleFunctions* kolvarin_sim_plot_functions()
{
    return &simcli::Functions;
}
