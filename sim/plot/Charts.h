// The four charts, drawn in the module with the drawing layer (Canvas.h). Each returns
// the bytes of the picture and throws std::runtime_error when it cannot be drawn.
#pragma once

#include "Plot.h"

#include <string>
#include <vector>

namespace simcli {

std::string DrawSimulation(ChartFormat format, const sim::SimulateOptions& options, const sim::Tally& tally);
std::string DrawBacktest(ChartFormat format, const sim::GameSettings& game, const std::vector<BalanceLine>& lines);
std::string DrawExact(ChartFormat format, const sim::ExactOptions& options, const sim::ExactResult& result);
std::string DrawSweep(ChartFormat format, const sim::SweepOptions& options, const std::vector<sim::SweepPoint>& points);

} // namespace simcli
