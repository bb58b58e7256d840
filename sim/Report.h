// The report of a run: German text as the windows write it ("Stücke", decimal
// comma), or one JSON object with plain numbers.
#pragma once

#include "Backtest.h"
#include "Simulate.h"
#include "Statistics.h"

#include <string>
#include <string_view>
#include <vector>

namespace sim {

// One played file of a backtest.
struct FileResult {
    std::string file;
    std::int64_t coups;
    std::int64_t bettingCoups;
    std::int64_t hits;
    std::int32_t finalBalance;
    BacktestOutcome outcome;
};

struct BacktestSettings {
    GameSettings game;
    bool through = false;
};

std::string_view ReasonKey(StopReason reason); // "target", "limit", "cap", "end"
std::string_view ReasonText(StopReason reason); // German, as in the report

std::string SimulateText(const SimulateOptions& options, const Tally& tally);
std::string SimulateJson(const SimulateOptions& options, const Tally& tally);
std::string BacktestText(const BacktestSettings& settings, const std::vector<FileResult>& files, const Tally& tally);
std::string BacktestJson(const BacktestSettings& settings, const std::vector<FileResult>& files, const Tally& tally);

} // namespace sim
