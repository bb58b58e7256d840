// The command line of kolvarin-sim.
#pragma once

#include "CommandLine.h"
#include "exact/Exact.h"
#include "exact/Sweep.h"
#include "play/Backtest.h"
#include "stats/Simulate.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace simcli {

struct Arguments {
    Command command = Command::Help;
    Command helpTopic = Command::Help; // with Command::Help: the command whose help is asked for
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
    explicit UsageError(const std::string& message, Command command = Command::Help)
        : std::runtime_error(message)
        , command_(command)
    {
    }

    // The command whose help the refusal points at; Help before a command is known.
    [[nodiscard]] Command Topic() const noexcept { return command_; }

private:
    Command command_;
};

// `defaultThreads` is the thread count when --threads is not given; `plots` says
// whether this build draws charts (without, --plot is a usage error). Each option may
// be given once.
Arguments ParseArguments(const std::vector<std::string>& words, unsigned defaultThreads, bool plots = true);

} // namespace simcli
