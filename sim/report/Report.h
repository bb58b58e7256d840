// The report of a run: German text as the windows write it ("Stücke", decimal
// comma), or one JSON object with plain numbers.
#pragma once

#include "play/Backtest.h"
#include "exact/Exact.h"
#include "play/Simulate.h"
#include "stats/Statistics.h"

#include <string>
#include <vector>

namespace sim {

// With `exact`, each estimate is followed by its exact figure.
std::string SimulateText(const SimulateOptions& options, const Tally& tally, const ExactResult* exact = nullptr);
std::string SimulateJson(const SimulateOptions& options, const Tally& tally, const ExactResult* exact = nullptr);
// With restarts, the finished games are compared with `exact` (none: the settings
// have no exact figures).
std::string BacktestText(const BacktestSettings& settings, const std::vector<FileResult>& files, const Tally& tally,
    const ExactResult* exact = nullptr);
std::string BacktestJson(const BacktestSettings& settings, const std::vector<FileResult>& files, const Tally& tally,
    const ExactResult* exact = nullptr);

} // namespace sim
