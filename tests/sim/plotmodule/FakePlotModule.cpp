// A chart module that draws no chart: every function writes "kein Diagramm". Built
// with this build's identity, or with another one (FAKE_OTHER_BUILD), to check that
// the program refuses a module of another build whose table looks the same.
#include "PlotModule.h"

namespace {

bool Fake(std::string& bytes)
{
    bytes = "kein Diagramm\n";
    return true;
}

constexpr simcli::PlotModuleFunctions Functions
{
    simcli::PlotModuleVersion,
#if FAKE_OTHER_BUILD
        "eine andere Build-Kennung",
#else
        PlotBuildIdentity,
#endif
        [](simcli::ChartFormat, const sim::SimulateOptions&, const sim::Tally&, std::string& bytes, std::string&) {
            return Fake(bytes);
        },
        [](simcli::ChartFormat, const sim::GameSettings&, const std::vector<simcli::BalanceLine>&, std::string& bytes,
            std::string&) { return Fake(bytes); },
        [](simcli::ChartFormat, const sim::ExactOptions&, const sim::ExactResult&, std::string& bytes, std::string&) {
            return Fake(bytes);
        },
        [](simcli::ChartFormat, const sim::SweepOptions&, const std::vector<sim::SweepPoint>&, std::string& bytes,
            std::string&) { return Fake(bytes); },
};

} // namespace

extern "C" __attribute__((visibility("default"))) const simcli::PlotModuleFunctions* kolvarin_sim_plot_functions()
{
    return &Functions;
}
