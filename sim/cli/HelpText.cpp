#include "HelpText.h"

#include "TextLayout.h"

#include <algorithm>

namespace simcli {

namespace {

constexpr std::string_view Program = "kolvarin-sim";

std::string OptionWithValue(Option option, bool synopsis)
{
    const OptionDefinition& definition = Definition(option);
    std::string text(definition.name);
    const std::string_view value = synopsis && !definition.synopsisValue.german.empty()
        ? definition.synopsisValue.german
        : definition.value.german;
    if (!value.empty()) {
        text += " ";
        text += value;
    }
    return text;
}

// "kolvarin-sim backtest DATEI... [--start S] …", wrapped under its first option.
std::string SynopsisLines(const CommandDefinition& command, std::string_view indent)
{
    std::vector<std::string> words;
    if (!command.operands.german.empty()) {
        words.emplace_back(command.operands.german);
    }
    for (const SynopsisItem& item : Synopsis(command.command)) {
        std::vector<std::string> alternatives;
        for (const Option option : item.options) {
            alternatives.push_back(OptionWithValue(option, true));
        }
        const std::string text = Join(alternatives, " | ");
        words.push_back(item.required ? text : "[" + text + "]");
    }
    const std::string head = std::string(indent) + std::string(Program) + " " + std::string(command.name) + " ";
    return WrapItems(head, words, DisplayWidth(head));
}

std::string RangeText(NumberRange range)
{
    return std::to_string(range.lowest) + " bis " + std::to_string(range.highest);
}

std::string OptionLine(Command command, const OptionUse& use, bool plots)
{
    const OptionDefinition& option = Definition(use.option);
    std::string text(option.summary.german);
    if (StatesOwnRange(option.kind)) {
        text += ", " + RangeText(RangeOf(option.kind));
    }
    if (!use.fallback.german.empty()) {
        text += " (" + std::string(use.fallback.german) + ")";
    }
    std::vector<std::string> excluded;
    for (const Option other : ExcludedWith(command, use.option)) {
        excluded.emplace_back(Definition(other).name);
    }
    if (!excluded.empty()) {
        text += "; nicht mit " + Join(excluded, " oder ");
    }
    if (use.option == Option::Plot && !plots) {
        text += " (nicht in diesem Build: er zeichnet keine Diagramme)";
    } else if (use.option == Option::Plot && !SvgCharts) {
        text += " (unter Windows nur PNG)";
    }
    return text;
}

std::string OptionLabel(Option option)
{
    const OptionDefinition& definition = Definition(option);
    std::string label = definition.alias.empty() ? "" : std::string(definition.alias) + ", ";
    return label + OptionWithValue(option, false);
}

std::string OptionList(const CommandDefinition& command, bool plots)
{
    std::size_t column = 0;
    for (const OptionUse& use : command.options) {
        column = std::max(column, DisplayWidth(OptionLabel(use.option)));
    }
    column += 4;
    std::string text = "Optionen:\n";
    for (const OptionUse& use : command.options) {
        text += HangingParagraph("  " + OptionLabel(use.option), OptionLine(command.command, use, plots), column);
    }
    return text;
}

// "S, T, L: ganze Zahlen von … bis …." and the command's note on them.
std::string NumbersNote(const CommandDefinition& command)
{
    std::vector<std::string> names;
    for (const Text& name : AmountNames(command.command)) {
        names.emplace_back(name.german);
    }
    if (names.empty()) {
        return {};
    }
    return Wrap(
        Join(names, ", ") + ": ganze Zahlen von " + RangeText(AmountRange) + ". " + std::string(command.note.german),
        "");
}

std::string ExitStatusList(Command command)
{
    std::string text = "Exit-Status:\n";
    for (const ExitStatus status : {ExitSuccess, ExitFailure, ExitUsage}) {
        std::vector<std::string> causes;
        for (const ExitCause& cause : ExitCauses()) {
            if (cause.status == status && (command == Command::Help || CausedBy(cause, command))) {
                causes.emplace_back(cause.text.german);
            }
        }
        text += HangingParagraph("  " + std::to_string(status), Join(causes, "; "), 5);
    }
    return text;
}

std::string GeneralHelp(bool plots)
{
    std::string text = "Aufruf:\n";
    std::size_t nameWidth = 0;
    for (const CommandDefinition& command : Commands()) {
        text += SynopsisLines(command, "  ");
        nameWidth = std::max(nameWidth, command.name.size());
    }
    text += "  " + std::string(Program) + " BEFEHL --help  nennt Optionen, Vorgaben und Wertebereiche\n\nBefehle:\n";
    for (const CommandDefinition& command : Commands()) {
        text += HangingParagraph("  " + std::string(command.name), std::string(command.summary), nameWidth + 4);
    }
    if (!plots) {
        text += "\nDieser Build zeichnet keine Diagramme (--plot).\n";
    }
    return text + "\n" + ExitStatusList(Command::Help);
}

} // namespace

std::string HelpText(Command topic, bool plots)
{
    if (topic == Command::Help) {
        return GeneralHelp(plots);
    }
    const CommandDefinition& command = Definition(topic);
    std::string text = SynopsisLines(command, "Aufruf: ") + "\n";
    std::string_view description = command.description.german;
    for (std::size_t end = description.find('\n'); !description.empty(); end = description.find('\n')) {
        text += Wrap(std::string(description.substr(0, end)), "") + "\n";
        description.remove_prefix(end == std::string_view::npos ? description.size() : end + 1);
    }
    text += OptionList(command, plots);
    const std::string numbers = NumbersNote(command);
    if (!numbers.empty()) {
        text += "\n" + numbers;
    }
    return text + "\n" + ExitStatusList(topic);
}

std::string HelpHint(Command topic)
{
    std::string command = topic == Command::Help ? "" : std::string(Definition(topic).name) + " ";
    return " (Hilfe: " + std::string(Program) + " " + command + "--help)";
}

} // namespace simcli
