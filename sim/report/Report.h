// The report of a run: German text as the windows write it ("Stücke", decimal
// comma), or one JSON object with plain numbers.
#pragma once

#include "exact/Exact.h"
#include "play/Backtest.h"
#include "stats/Simulate.h"
#include "stats/RestartComparison.h"
#include "stats/Statistics.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

// With `exact`, each estimate is followed by its exact figure.
std::string SimulateText(const SimulateOptions& options, const Tally& tally, const ExactResult* exact = nullptr);
std::string SimulateJson(const SimulateOptions& options, const Tally& tally, const ExactResult* exact = nullptr);
// Receives a report in pieces, so that a long one is never held whole.
using ReportSink = std::function<void(std::string_view)>;

// With `restarts` (a restarted backtest), its finished games are compared with
// `exact` (none: the settings have no exact figures).
std::string BacktestText(const BacktestSettings& settings, const std::vector<FileResult>& files, const Tally& tally,
    const RestartComparison* restarts = nullptr, const ExactResult* exact = nullptr);
void BacktestJson(const BacktestSettings& settings, const std::vector<FileResult>& files, const Tally& tally,
    const RestartComparison* restarts, const ExactResult* exact, const ReportSink& write);
std::string BacktestJson(const BacktestSettings& settings, const std::vector<FileResult>& files, const Tally& tally,
    const RestartComparison* restarts = nullptr, const ExactResult* exact = nullptr);

} // namespace sim
