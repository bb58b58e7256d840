// The plot functions of a build without Qt Charts: the command line refuses --plot
// before a run, so these are never reached there.
#include "Plot.h"

#include <stdexcept>

namespace simcli {

bool PlotsAvailable() noexcept
{
    return false;
}

std::string PlotSimulation(ChartFormat, const sim::SimulateOptions&, const sim::Tally&)
{
    throw std::runtime_error("dieser Build zeichnet keine Diagramme");
}

std::string PlotBacktest(ChartFormat, const sim::GameSettings&, const std::vector<BalanceLine>&)
{
    throw std::runtime_error("dieser Build zeichnet keine Diagramme");
}

std::string PlotExact(ChartFormat, const sim::ExactOptions&, const sim::ExactResult&)
{
    throw std::runtime_error("dieser Build zeichnet keine Diagramme");
}

std::string PlotSweep(ChartFormat, const sim::SweepOptions&, const std::vector<sim::SweepPoint>&)
{
    throw std::runtime_error("dieser Build zeichnet keine Diagramme");
}

} // namespace simcli
