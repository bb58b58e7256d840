// The command line of kolvarin-sim.
#pragma once

#include "play/Backtest.h"
#include "exact/Exact.h"
#include "play/Simulate.h"
#include "exact/Sweep.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace simcli {

enum class Command { Help, Simulate, Backtest, Exact, Sweep };

struct Arguments {
    Command command = Command::Help;
    sim::SimulateOptions simulate;
    sim::BacktestSettings backtest;
    sim::ExactOptions exact;
    sim::SweepOptions sweep; // computed on simulate.threads threads
    std::vector<std::string> files;
    bool json = false;
    std::optional<std::string> trace; // a path, or "-" for standard output
    std::optional<std::string> plot; // ends in .png or .svg
    std::optional<std::string> csv; // a path, or "-" for standard output
};

// A wrong command line; the message is one line without the program's name.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// `defaultThreads` is the thread count when --threads is not given; `plots` says
// whether this build draws charts (without, --plot is a usage error).
Arguments ParseArguments(const std::vector<std::string>& words, unsigned defaultThreads, bool plots = true);

// The help text printed by --help; `plots` says whether this build draws plots.
std::string UsageText(bool plots = true);

} // namespace simcli
