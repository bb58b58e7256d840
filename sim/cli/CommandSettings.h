// Each command's own settings: what its options give it, and nothing of the other
// commands'. The parser fills them from the command line (CommandLine.cpp says which
// option goes where); each command's file runs on its own.
#pragma once

#include "base/CsvForm.h"
#include "exact/Exact.h"
#include "exact/Sweep.h"
#include "play/Backtest.h"
#include "stats/Simulate.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace simcli {

enum class Command { Help, Simulate, Backtest, Exact, Sweep };

struct SimulateSettings {
    static constexpr Command command = Command::Simulate;
    sim::SimulateOptions run;
    bool json = false;
    std::optional<std::string> plot;
};

struct BacktestSettings {
    static constexpr Command command = Command::Backtest;
    std::vector<std::string> files; // "-" for standard input
    sim::BacktestSettings run;
    bool json = false;
    std::optional<std::string> trace; // a path, or "-" for standard output
    std::optional<sim::CsvForm> csvForm; // none: by the trace's reader (CsvFormFor)
    std::optional<std::string> plot;
};

struct ExactSettings {
    static constexpr Command command = Command::Exact;
    sim::ExactOptions run;
    bool json = false;
    std::optional<std::string> plot;
};

struct SweepSettings {
    static constexpr Command command = Command::Sweep;
    sim::SweepOptions run;
    unsigned threads = 1;
    bool json = false;
    std::optional<std::string> csv; // a path, or "-" for standard output
    std::optional<sim::CsvForm> csvForm; // none: by the table's reader (CsvFormFor)
    std::optional<std::string> plot;
};

// "kolvarin-sim --help", "kolvarin-sim help BEFEHL" or "BEFEHL --help".
struct HelpRequest {
    Command topic = Command::Help; // Help: the general help
};

struct VersionRequest { };

using Settings = std::variant<SimulateSettings, BacktestSettings, ExactSettings, SweepSettings>;

// What a command line asks for.
using Request
    = std::variant<HelpRequest, VersionRequest, SimulateSettings, BacktestSettings, ExactSettings, SweepSettings>;

// The form of a table that --csv-format does not name: a file is opened by double-click
// in a German spreadsheet, standard output is read by a script.
constexpr sim::CsvForm CsvFormFor(std::optional<sim::CsvForm> chosen, const std::string& path)
{
    return chosen ? *chosen : path == "-" ? sim::CsvForm::Plain : sim::CsvForm::German;
}

} // namespace simcli
