#include "CompletionScript.h"

#include "CommandLine.h"
#include "TextLayout.h"

#include <map>
#include <stdexcept>
#include <vector>

namespace simcli {

namespace {

// The words a value is completed with; empty for a number, after which nothing is offered.
std::vector<std::string> ValueAction(const OptionDefinition& option)
{
    std::vector<std::string> action;
    switch (option.kind) {
    case ValueKind::Table:
        action.emplace_back("_kolvarin_sim_files \"$cur\" .csv");
        action.emplace_back("[[ -z $cur || $cur == - ]] && COMPREPLY+=(-)");
        break;
    case ValueKind::Chart: {
        // Every build's endings: bash completes on the systems that draw SVG.
        std::string files = "_kolvarin_sim_files \"$cur\"";
        for (const std::string_view ending : ChartEndings(nullptr)) {
            files += " " + std::string(ending);
        }
        action.push_back(files);
        break;
    }
    case ValueKind::Choice: {
        std::string words(option.value.german);
        for (char& letter : words) {
            letter = letter == '|' ? ' ' : letter;
        }
        action.push_back("mapfile -t COMPREPLY < <(compgen -W '" + words + "' -- \"$cur\")");
        break;
    }
    default:
        break;
    }
    action.emplace_back("return");
    return action;
}

std::string ValueArms(std::string_view indent)
{
    std::map<std::vector<std::string>, std::vector<std::string>> arms; // action's lines → option names
    for (const OptionDefinition& option : Options()) {
        if (option.kind != ValueKind::None) {
            arms[ValueAction(option)].emplace_back(option.name);
        }
    }
    std::string text;
    for (const auto& [action, names] : arms) {
        text += std::string(indent) + Join(names, "|") + ")\n";
        for (const std::string& line : action) {
            text += std::string(indent) + "    " + line + "\n";
        }
        text += std::string(indent) + "    ;;\n";
    }
    return text;
}

std::string Names(const std::vector<const OptionDefinition*>& options)
{
    std::vector<std::string> names;
    for (const OptionDefinition* option : options) {
        names.emplace_back(option->name);
        if (!option->alias.empty()) {
            names.emplace_back(option->alias);
        }
    }
    return Join(names, " ");
}

std::string CommandArms(std::string_view indent)
{
    const std::string inner = std::string(indent) + "    ";
    std::string text;
    for (const CommandDefinition& command : Commands()) {
        text += std::string(indent) + std::string(command.name) + ")\n";
        text += inner + "options='" + Names(OptionsOf(command.command)) + "'\n";
        if (command.operand != nullptr) {
            text += inner + "operands=true\n";
        }
        std::vector<std::string> exclusions;
        for (const OptionDefinition* option : OptionsOf(command.command)) {
            const std::vector<const OptionDefinition*> excluded = ExcludedWith(command.command, *option);
            if (!excluded.empty()) {
                exclusions.push_back("[" + std::string(option->name) + "]='" + Names(excluded) + "'");
            }
        }
        if (!exclusions.empty()) {
            text += inner + "excludes=(" + Join(exclusions, " ") + ")\n";
        }
        text += inner + ";;\n";
    }
    return text;
}

void ReplaceWord(std::string& text, std::string_view place, const std::string& words)
{
    const std::size_t at = text.find(place);
    if (at == std::string::npos) {
        throw std::invalid_argument("the completion template lacks " + std::string(place));
    }
    text.replace(at, place.size(), words);
}

// Replaces the line holding `place` with `make(its indent)`.
template <typename Make> void ReplaceLine(std::string& text, std::string_view place, Make make)
{
    const std::size_t at = text.find(place);
    if (at == std::string::npos) {
        throw std::invalid_argument("the completion template lacks " + std::string(place));
    }
    const std::size_t start = text.rfind('\n', at) + 1;
    const std::size_t end = text.find('\n', at) + 1;
    const std::string indent = text.substr(start, at - start);
    text.replace(start, end - start, make(indent));
}

} // namespace

std::string CompletionScript(std::string_view completionTemplate)
{
    std::string script(completionTemplate);
    std::vector<std::string> commands;
    for (const CommandDefinition& command : Commands()) {
        commands.emplace_back(command.name);
    }
    ReplaceWord(script, "@COMMANDS@", Join(commands, " "));
    ReplaceWord(script, "@ALONE@", Names(OptionsOf(Command::Help)));
    ReplaceLine(script, "# @COMMAND_ARMS@", CommandArms);
    ReplaceLine(script, "# @VALUE_ARMS@", ValueArms);
    return script;
}

} // namespace simcli
