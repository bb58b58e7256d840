#include "Arguments.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace simcli {

namespace {

enum class NumberText { Valid, NotANumber, OutOfRange };

// A whole number with one optional sign, "+" or "-", read into `value`; OutOfRange for
// digits whose number does not fit the type.
template <typename Integer> NumberText ReadNumber(std::string_view text, Integer& value)
{
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // from_chars takes a "-" itself, but no "+".
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') {
        ++first;
    }
    const auto [end, error] = std::from_chars(first, last, value);
    if (first == last || end != last) {
        return NumberText::NotANumber;
    }
    if (error == std::errc::result_out_of_range) {
        return NumberText::OutOfRange;
    }
    return error == std::errc{} ? NumberText::Valid : NumberText::NotANumber;
}

std::string RangeText(NumberRange range)
{
    return std::to_string(range.lowest) + " bis " + std::to_string(range.highest);
}

template <typename Integer> Integer ParseNumber(std::string_view option, const std::string& text, NumberRange range)
{
    Integer value{};
    if (ReadNumber(text, value) != NumberText::Valid || std::cmp_less(value, range.lowest)
        || std::cmp_greater(value, range.highest)) {
        throw UsageError(
            "Option " + std::string(option) + ": „" + text + "“ ist keine ganze Zahl von " + RangeText(range));
    }
    return value;
}

// "A:B:STEP" of amounts, or "A" alone for A:A:1.
sim::GridRange ParseGrid(std::string_view option, const std::string& text)
{
    const std::string quoted = "Option " + std::string(option) + ": „" + text + "“";
    std::vector<std::string_view> parts;
    std::string_view rest = text;
    for (std::size_t colon = rest.find(':'); colon != std::string_view::npos; colon = rest.find(':')) {
        parts.push_back(rest.substr(0, colon));
        rest.remove_prefix(colon + 1);
    }
    parts.push_back(rest);
    const auto malformed = [&] {
        return UsageError(quoted + " ist kein Raster " + std::string(Definition(Option::Targets).value.german)
            + " aus ganzen Zahlen");
    };
    if (parts.size() != 1 && parts.size() != 3) {
        throw malformed();
    }
    std::vector<std::int32_t> values;
    for (const std::string_view part : parts) {
        std::int32_t value = 0;
        switch (ReadNumber(part, value)) {
        case NumberText::Valid:
            values.push_back(value);
            break;
        case NumberText::NotANumber:
            throw malformed();
        case NumberText::OutOfRange:
            throw UsageError(quoted + ": " + std::string(part) + " liegt außerhalb von " + RangeText(AmountRange));
        }
    }
    const sim::GridRange range = values.size() == 1 ? sim::GridRange{values[0], values[0], 1}
                                                    : sim::GridRange{values[0], values[1], values[2]};
    if (range.first > range.last) {
        throw UsageError(
            quoted + ": Anfang " + std::to_string(range.first) + " größer als Ende " + std::to_string(range.last));
    }
    if (range.step <= 0) {
        throw UsageError(quoted + ": Schritt " + std::to_string(range.step) + " muss größer als 0 sein");
    }
    return range;
}

bool EndsWith(std::string_view text, std::string_view suffix)
{
    if (text.size() < suffix.size()) {
        return false;
    }
    return std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<std::ptrdiff_t>(suffix.size()),
        [](char a, char b) { return a == static_cast<char>(std::tolower(static_cast<unsigned char>(b))); });
}

// "simulate, backtest, exact oder sweep"
std::string CommandList()
{
    std::string list;
    const auto commands = Commands();
    for (std::size_t index = 0; index < commands.size(); ++index) {
        if (index > 0) {
            list += index + 1 == commands.size() ? " oder " : ", ";
        }
        list += commands[index].name;
    }
    return list;
}

Command CommandNamed(const std::string& name)
{
    for (const CommandDefinition& definition : Commands()) {
        if (definition.name == name) {
            return definition.command;
        }
    }
    throw UsageError("unbekannter Befehl „" + name + "“: " + CommandList());
}

bool AsksForHelp(const std::vector<std::string>& words)
{
    for (const std::string& word : words) {
        if (word == "--") {
            return false;
        }
        const OptionDefinition& help = Definition(Option::Help);
        if (word == help.name || word == help.alias) {
            return true;
        }
    }
    return false;
}

// Refuses settings under which the engine's 32-bit balance or levels would wrap.
void CheckRange(const Arguments& arguments, const sim::GameSettings& game)
{
    if (!sim::LevelsFit(game)) {
        throw UsageError("Anfangssaldo mit Gewinnvorgabe oder maximalem Verlust liegt außerhalb von "
            + std::to_string(AmountRange.lowest) + " bis " + std::to_string(AmountRange.highest));
    }
    // A simulated game ends at its first notice or after --max-coups coups.
    if (arguments.command == Command::Simulate && !sim::LevelsBoundBalance(game)
        && arguments.simulate.maxCoups > sim::SafeCoups(game)) {
        const std::int64_t safeCoups = sim::SafeCoups(game);
        throw UsageError("Anfangssaldo " + std::to_string(game.start) + ", Gewinnvorgabe " + std::to_string(game.target)
            + " und maximaler Verlust " + std::to_string(game.limit)
            + " können den Saldo aus dem Zahlenbereich führen: S + T höchstens "
            + std::to_string(sim::HighestBalance - sim::MaxBalanceAboveTarget) + " und S - L mindestens "
            + std::to_string(sim::LowestBalance + sim::MaxBalanceBelowLoss)
            + (safeCoups > 0 ? ", oder --max-coups höchstens " + std::to_string(safeCoups) : std::string()));
    }
}

// One command's words after its name, option by option against its definition.
class Parser {
public:
    Parser(Command command, unsigned defaultThreads, bool plots)
        : definition_(Definition(command))
        , plots_(plots)
    {
        arguments_.command = command;
        arguments_.simulate.threads = std::clamp(defaultThreads, 1U, static_cast<unsigned>(ThreadsRange.highest));
    }

    Arguments Parse(const std::vector<std::string>& words)
    {
        bool optionsEnded = false;
        for (std::size_t next = 1; next < words.size();) {
            std::string word = words[next++];
            if (optionsEnded || word.size() < 2 || word[0] != '-') {
                Operand(word);
                continue;
            }
            if (word == "--") {
                optionsEnded = true;
                continue;
            }
            std::optional<std::string> value;
            if (const auto equals = word.find('='); equals != std::string::npos) {
                value = word.substr(equals + 1);
                word.resize(equals);
            }
            const OptionDefinition& option = Known(word);
            if (option.kind == ValueKind::None) {
                if (value) {
                    throw UsageError("Option " + word + " nimmt keinen Wert");
                }
            } else if (!value) {
                if (next >= words.size()) {
                    throw UsageError("Option " + word + " braucht einen Wert");
                }
                value = words[next++];
            }
            Store(option, value.value_or(""));
        }
        Finish();
        return std::move(arguments_);
    }

private:
    void Operand(const std::string& word)
    {
        if (definition_.operands.german.empty()) {
            throw UsageError(std::string(definition_.name) + " liest keine Datei: „" + word + "“");
        }
        arguments_.files.push_back(word);
    }

    // The option of this command named by `word`, given for the first time.
    const OptionDefinition& Known(const std::string& word)
    {
        const OptionDefinition* option = FindOption(word);
        if (option == nullptr) {
            throw UsageError("unbekannte Option „" + word + "“");
        }
        if (FindUse(definition_.command, option->option) == nullptr) {
            throw UsageError("Option " + word + " gilt nicht für " + std::string(definition_.name));
        }
        if (!given_.insert(option->option).second) {
            throw UsageError("Option " + std::string(option->name) + " ist doppelt angegeben");
        }
        return *option;
    }

    sim::GameSettings& Game()
    {
        switch (definition_.command) {
        case Command::Simulate:
            return arguments_.simulate.game;
        case Command::Backtest:
            return arguments_.backtest.game;
        case Command::Exact:
            return arguments_.exact.game;
        case Command::Sweep:
        case Command::Help:
            break;
        }
        // The sweep takes only the starting balance of these settings.
        return sweepGame_;
    }

    void Store(const OptionDefinition& option, const std::string& value)
    {
        const std::string_view name = option.name;
        const NumberRange range = RangeOf(option.kind);
        switch (option.option) {
        case Option::Games:
            arguments_.simulate.games = ParseNumber<std::uint64_t>(name, value, range);
            break;
        case Option::MaxCoups: {
            const auto maxCoups = ParseNumber<std::int32_t>(name, value, range);
            arguments_.simulate.maxCoups = maxCoups;
            arguments_.exact.maxCoups = maxCoups;
            arguments_.sweep.maxCoups = maxCoups;
            break;
        }
        case Option::Start:
            Game().start = ParseNumber<std::int32_t>(name, value, range);
            break;
        case Option::Target:
            Game().target = ParseNumber<std::int32_t>(name, value, range);
            break;
        case Option::Limit:
            Game().limit = ParseNumber<std::int32_t>(name, value, range);
            break;
        case Option::Targets:
            arguments_.sweep.targets = ParseGrid(name, value);
            break;
        case Option::Limits:
            arguments_.sweep.limits = ParseGrid(name, value);
            break;
        case Option::Seed:
            arguments_.simulate.seed = ParseNumber<std::uint64_t>(name, value, range);
            break;
        case Option::Threads:
            arguments_.simulate.threads = ParseNumber<unsigned>(name, value, range);
            break;
        case Option::Through:
            arguments_.backtest.through = true;
            break;
        case Option::Restart:
            arguments_.backtest.restart = true;
            break;
        case Option::Json:
            arguments_.json = true;
            break;
        case Option::Csv:
            arguments_.csv = TableFile(name, value);
            break;
        case Option::Trace:
            arguments_.trace = TableFile(name, value);
            break;
        case Option::Plot:
            arguments_.plot = ChartFile(value);
            break;
        case Option::Help:
            break; // found before the options are read
        }
    }

    static std::string TableFile(std::string_view name, const std::string& value)
    {
        if (value.empty()) {
            throw UsageError("Option " + std::string(name) + " braucht einen Dateinamen oder -");
        }
        return value;
    }

    std::string ChartFile(const std::string& path) const
    {
        if (!plots_) {
            throw UsageError("Option --plot: dieser Build zeichnet keine Diagramme");
        }
        if (!EndsWith(path, ".png") && !EndsWith(path, ".svg")) {
            throw UsageError("Option --plot: der Dateiname muss auf .png oder .svg enden: „" + path + "“");
        }
        if (!SvgCharts && EndsWith(path, ".svg")) {
            throw UsageError("Option --plot: unter Windows nur PNG, kein SVG: „" + path + "“");
        }
        return path;
    }

    // What the definition asks of the whole command line.
    void Finish()
    {
        const std::string name(definition_.name);
        if (!definition_.operands.german.empty() && arguments_.files.empty()) {
            throw UsageError(name + " braucht mindestens eine Datei");
        }
        for (const Exclusion& exclusion : Exclusions()) {
            if (exclusion.command == definition_.command && given_.contains(exclusion.first)
                && given_.contains(exclusion.second)) {
                throw UsageError(std::string(exclusion.message));
            }
        }
        std::string required;
        bool missing = false;
        for (const OptionUse& use : definition_.options) {
            if (use.required) {
                const OptionDefinition& option = Definition(use.option);
                required += (required.empty() ? "" : " und ") + std::string(option.name) + " "
                    + std::string(option.value.german);
                missing = missing || !given_.contains(use.option);
            }
        }
        if (missing) {
            throw UsageError(name + " braucht " + required);
        }
        if (definition_.command == Command::Sweep) {
            arguments_.sweep.start = sweepGame_.start;
            try {
                sim::CheckSweep(arguments_.sweep, arguments_.simulate.threads);
            } catch (const sim::ExactError& error) {
                throw UsageError(error.what());
            }
        } else {
            CheckRange(arguments_, Game());
        }
    }

    const CommandDefinition& definition_;
    bool plots_;
    Arguments arguments_;
    sim::GameSettings sweepGame_;
    std::set<Option> given_;
};

} // namespace

Arguments ParseArguments(const std::vector<std::string>& words, unsigned defaultThreads, bool plots)
{
    if (words.empty()) {
        throw UsageError("Befehl fehlt: " + CommandList());
    }
    Arguments help;
    const std::string& first = words.front();
    if (first == "--help" || first == "-h") {
        return help;
    }
    if (first == "help") {
        // "help BEFEHL" as "BEFEHL --help".
        if (words.size() > 2) {
            throw UsageError("help nennt höchstens einen Befehl");
        }
        if (words.size() == 2) {
            help.helpTopic = CommandNamed(words[1]);
        }
        return help;
    }
    const Command command = CommandNamed(first);
    if (AsksForHelp(words)) {
        help.helpTopic = command;
        return help;
    }
    try {
        return Parser(command, defaultThreads, plots).Parse(words);
    } catch (const UsageError& error) {
        throw UsageError(error.what(), command);
    }
}

} // namespace simcli
