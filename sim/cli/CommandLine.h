// The one definition of kolvarin-sim's command line: its commands, each command's
// options with their defaults, the options' values and ranges, the options that
// exclude each other, and the exit statuses. The parser, each command's help, the
// manual page's option lists and the bash completion are all made from it.
#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <string_view>
#include <vector>

namespace simcli {

enum class Command { Help, Simulate, Backtest, Exact, Sweep };

enum class Option {
    Games,
    MaxCoups,
    Start,
    Target,
    Limit,
    Targets,
    Limits,
    Seed,
    Threads,
    Through,
    Restart,
    Json,
    Csv,
    Trace,
    Plot,
    Help,
};

// What an option's value is; the parser checks it and the completion offers for it.
enum class ValueKind {
    None, // a flag
    Amount, // a whole number of units in 32 bits
    Games,
    Coups,
    Seed,
    Threads,
    Grid, // A:B:STEP of amounts, or A alone
    Table, // a CSV file, or - for standard output
    Chart, // a file ending in .png or .svg
};

// A text in the program's German and in the manual page's English.
struct Text {
    std::string_view german;
    std::string_view english;
};

// The whole numbers a numeric value may take: lowest to highest, both included.
struct NumberRange {
    std::int64_t lowest;
    std::uint64_t highest;
};

inline constexpr NumberRange AmountRange{
    std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()};
inline constexpr NumberRange GamesRange{1, std::numeric_limits<std::int64_t>::max()};
inline constexpr NumberRange CoupsRange{1, std::numeric_limits<std::int32_t>::max()};
inline constexpr NumberRange SeedRange{0, std::numeric_limits<std::uint64_t>::max()};
inline constexpr NumberRange ThreadsRange{1, 1024};

// The range of a numeric kind; an empty range {0, 0} for the others.
NumberRange RangeOf(ValueKind kind);

// Whether an option's line states its range: amounts and grids share one note instead.
bool StatesOwnRange(ValueKind kind);

struct OptionDefinition {
    Option option;
    std::string_view name; // "--games"
    std::string_view alias; // "-h", or empty
    ValueKind kind;
    Text value; // the value's name in the option lists ("N"), empty for a flag
    Text synopsisValue; // the value in the synopsis where it says more ("DATEI.csv|-")
    Text summary; // what the option does, without default or range
};

// An option as one command takes it.
struct OptionUse {
    Option option{};
    Text fallback = {}; // the default, empty where there is none to name
    bool required = false;
};

struct CommandDefinition {
    Command command;
    std::string_view name;
    Text operands; // "DATEI..." for backtest, else empty (the command reads no file)
    std::string_view summary; // one line for the general help
    Text description; // paragraphs separated by "\n"
    Text note; // what the numbers must satisfy together, after their range
    std::span<const OptionUse> options;
};

// Options that a command does not take together; the message is the refusal.
struct Exclusion {
    Command command;
    Option first;
    Option second;
    std::string_view message;
};

// Whether --plot draws SVG as well as PNG: the Windows build's Qt has no Qt Svg.
#if defined(_WIN32)
inline constexpr bool SvgCharts = false;
#else
inline constexpr bool SvgCharts = true;
#endif

enum ExitStatus : int {
    ExitSuccess = 0,
    ExitFailure = 1, // the run failed: a spin file's content, reading or writing, memory
    ExitUsage = 2, // refused before the run: the command line, a file, the settings
};

// One cause of an exit status, and the commands it can occur with.
struct ExitCause {
    ExitStatus status;
    Text text;
    std::span<const Command> commands;
};

std::span<const CommandDefinition> Commands();
std::span<const OptionDefinition> Options();
std::span<const Exclusion> Exclusions();
std::span<const ExitCause> ExitCauses();

const CommandDefinition& Definition(Command command);
const OptionDefinition& Definition(Option option);
// The option named "--name" (or its alias), or null.
const OptionDefinition* FindOption(std::string_view name);
// The command's use of the option, or null where the command does not take it.
const OptionUse* FindUse(Command command, Option option);
bool CausedBy(const ExitCause& cause, Command command);

// The options that the command refuses together with `option`.
std::vector<Option> ExcludedWith(Command command, Option option);

// One place of a command's synopsis: an option, or neighbouring options of which at
// most one may be given ("[--json | --csv DATEI]"). --help has none.
struct SynopsisItem {
    std::vector<Option> options;
    bool required = false;
};
std::vector<SynopsisItem> Synopsis(Command command);

// The names of the command's amounts in the order of its options: S, T, L, and A, B,
// SCHRITT of a grid (once for all grids).
std::vector<Text> AmountNames(Command command);

} // namespace simcli
