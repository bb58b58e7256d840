// A build without Qt Charts: --plot is refused when the command line is read, so these
// are never called.
#include "Plot.h"

#include <stdexcept>

namespace simcli {

void PlotSimulation(const std::string& /*path*/, const sim::SimulateOptions& /*options*/, const sim::Tally& /*tally*/)
{
    throw std::logic_error("diese Ausgabe von kolvarin-sim zeichnet keine Diagramme");
}

void PlotBacktest(
    const std::string& /*path*/, const sim::GameSettings& /*game*/, const std::vector<BalanceLine>& /*lines*/)
{
    throw std::logic_error("diese Ausgabe von kolvarin-sim zeichnet keine Diagramme");
}

} // namespace simcli
