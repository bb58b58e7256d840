// The report of a run: German text as the windows write it ("Stücke", decimal
// comma), or one JSON object with plain numbers.
#pragma once

#include "Backtest.h"
#include "Simulate.h"
#include "Statistics.h"

#include <string>
#include <vector>

namespace sim {

std::string SimulateText(const SimulateOptions& options, const Tally& tally);
std::string SimulateJson(const SimulateOptions& options, const Tally& tally);
std::string BacktestText(const BacktestSettings& settings, const std::vector<FileResult>& files, const Tally& tally);
std::string BacktestJson(const BacktestSettings& settings, const std::vector<FileResult>& files, const Tally& tally);

} // namespace sim
