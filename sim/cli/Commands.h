// The four commands of kolvarin-sim, each in its own file. Each creates its outputs
// before the run, so that a wrong path costs no time, and returns the exit status;
// the errors it throws are mapped to statuses in main.
#pragma once

#include "CommandSettings.h"
#include "exact/Exact.h"

#include <optional>

namespace simcli {

int RunSimulate(const SimulateSettings& settings);
int RunBacktest(const BacktestSettings& settings);
int RunExact(const ExactSettings& settings);
int RunSweep(const SweepSettings& settings);

// The exact figures beside a simulation or a restarted backtest, or none where they
// cannot be computed in time or memory.
std::optional<sim::ExactResult> ExactOrNone(const sim::ExactOptions& options);

} // namespace simcli
