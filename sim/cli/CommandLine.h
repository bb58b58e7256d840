// The one definition of kolvarin-sim's command line. Each option is one row: its
// name, its value and what it does, and for each command that takes it, where the
// value goes in that command's settings, its default and how it goes with the other
// options. The parser, the help, the manual page and the bash completion are all made
// from these rows, the commands' rows and the exit statuses.
#pragma once

#include "CommandSettings.h"
#include "SettingText.h"
#include "UsageError.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace simcli {

inline constexpr std::string_view ProgramName = "kolvarin-sim";

// The version from the build's configuration: "1.0".
std::string_view ProgramVersion();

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
    Chart, // a file ending in .png or (where the build draws SVG) .svg
    Choice, // one of the words of the value's name, "de|plain"
};

// A text in the program's German and in the manual page's English.
struct Text {
    std::string_view german;
    std::string_view english;
};

// The same, made at run time.
struct OwnedText {
    std::string german;
    std::string english;
};

// What this build can do: the help and the parser speak for it; the manual page,
// the same for every build, speaks for all of them.
struct BuildFeatures {
    bool plots = true; // the chart module is there
    bool svg = true; // the charts can be SVG (not on Windows, whose Qt has no Qt Svg)
};

struct OptionDefinition;

// Stores an option's value (empty for a flag) into the command's settings, or throws
// UsageError.
using StoreValue = void (*)(Settings&, const OptionDefinition&, std::string_view, const BuildFeatures&);
// A numeric setting's value, to show as the default; none for the others.
using ShowValue = std::optional<std::int64_t> (*)(const Settings&);

// How one command takes an option, beyond where its value goes.
struct UseDetails {
    Text fallback = {}; // the default where it is no number of the settings ("keine Grenze")
    bool required = false;
    std::string_view excludes = {}; // an option of the command not to be given with this one
    std::string_view needs = {}; // an option of the command this one is given with
};

struct OptionUse {
    Command command = Command::Help; // Help: an empty place of the row
    StoreValue store = nullptr;
    ShowValue show = nullptr;
    UseDetails details = {};
};

// Where an option is taken besides the commands that store it.
enum class Scope {
    Commands, // by the commands in its uses
    Everywhere, // by every command and alone: --help
    Alone, // only as the one word after the program's name: --version
};

inline constexpr std::size_t MaxUses = 4;

struct OptionDefinition {
    std::string_view name; // "--games"
    std::string_view alias = {}; // "-h", or empty
    ValueKind kind = ValueKind::None;
    Text value = {}; // the value's name ("N"), empty for a flag
    Text summary = {}; // what the option does, without default, range or exclusions
    std::array<OptionUse, MaxUses> uses = {};
    Scope scope = Scope::Commands;
};

// An option's value as the C++ type of its place in the settings: a number in the
// range of its kind, a grid, a file name, a choice, true for a flag. Throws
// UsageError naming the option.
template <typename Value>
Value ReadValue(const OptionDefinition& option, std::string_view text, const BuildFeatures& build);

namespace detail {

template <typename Field> struct FieldTraits : FieldTraits<decltype(&Field::operator())> {
};
template <typename Closure, typename Owner, typename Value> struct FieldTraits<Value& (Closure::*)(Owner&) const> {
    using Settings = Owner;
    using Type = Value;
};

template <typename Field>
void Store(Settings& settings, const OptionDefinition& option, std::string_view text, const BuildFeatures& build)
{
    using Traits = FieldTraits<Field>;
    Field{}(std::get<typename Traits::Settings>(settings)) = ReadValue<typename Traits::Type>(option, text, build);
}

template <typename Field> std::optional<std::int64_t> Show(const Settings& settings)
{
    using Traits = FieldTraits<Field>;
    Settings copy = settings; // the place is reached through a non-const reference
    const typename Traits::Type& value = Field{}(std::get<typename Traits::Settings>(copy));
    if constexpr (std::is_integral_v<typename Traits::Type> && !std::is_same_v<typename Traits::Type, bool>) {
        return static_cast<std::int64_t>(value);
    } else {
        return std::nullopt;
    }
}

} // namespace detail

// A command's use of an option whose value goes where `field` says: a lambda from the
// command's settings to the place, [](SimulateSettings& s) -> auto& { return s.run.games; }.
template <typename Field> constexpr OptionUse Use(Field /*field*/, UseDetails details = {})
{
    return {detail::FieldTraits<Field>::Settings::command, &detail::Store<Field>, &detail::Show<Field>, details};
}

struct CommandDefinition {
    Command command;
    std::string_view name;
    Text operands; // "DATEI..." for backtest, else empty (the command reads no file)
    Text summary; // one line for the general help
    Text description; // paragraphs separated by "\n"
    Text note; // what the numbers must satisfy together, after their range
    Settings (*defaults)(unsigned cores); // the settings without options, on `cores` cores
    void (*operand)(Settings&, std::string); // takes a file; null where the command reads none
    void (*check)(const Settings&); // what the options ask of each other; throws UsageError
};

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
std::span<const ExitCause> ExitCauses();
// What the general help and the manual page say of every command line: "help BEFEHL",
// "--option=value", "--", the progress bar.
std::span<const Text> UsageNotes();

const CommandDefinition& Definition(Command command);
// The option named "--name" (or its alias), or null.
const OptionDefinition* FindOption(std::string_view name);
// The command's use of the option, or null where the command does not take it. Help
// stands for the program without a command.
const OptionUse* FindUse(Command command, const OptionDefinition& option);
bool Takes(Command command, const OptionDefinition& option);
// The options a command takes, in the order of the rows; with Help, those taken alone.
std::vector<const OptionDefinition*> OptionsOf(Command command);
bool CausedBy(const ExitCause& cause, Command command);

// The options that the command refuses together with `option`.
std::vector<const OptionDefinition*> ExcludedWith(Command command, const OptionDefinition& option);

// The chart file endings: those of this build, or (`build` null) of every build.
std::vector<std::string_view> ChartEndings(const BuildFeatures* build);

// One place of a command's synopsis: an option, or neighbouring options of which at
// most one may be given ("[--json | --csv DATEI]"). --help has none.
struct SynopsisItem {
    std::vector<const OptionDefinition*> options;
    bool required = false;
};
std::vector<SynopsisItem> Synopsis(Command command);

// The names of the command's amounts in the order of its options: S, T, L, and A, B,
// SCHRITT of a grid (once for all grids).
std::vector<Text> AmountNames(Command command);

// The range of a numeric kind; an empty range {0, 0} for the others.
NumberRange RangeOf(ValueKind kind);
// Whether an option's line states its range: amounts and grids share one note instead.
bool StatesOwnRange(ValueKind kind);
// "1 bis 1.024" and "1 to 1024".
OwnedText RangeText(NumberRange range);

} // namespace simcli
