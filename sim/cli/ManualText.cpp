#include "ManualText.h"

#include "CommandLine.h"
#include "TextLayout.h"

#include <cctype>
#include <stdexcept>

namespace simcli {

namespace {

constexpr std::string_view Program = "kolvarin-sim";

bool IsAlphanumeric(char letter)
{
    return std::isalnum(static_cast<unsigned char>(letter)) != 0;
}

// Text for roff: a backslash printed as such, and a minus sign (not a hyphen) for a
// dash that starts a word, an option or a number; a hyphen inside a word stays.
std::string Roff(std::string_view text)
{
    std::string roff;
    bool optionWord = false; // within a word that starts with "-"
    for (std::size_t index = 0; index < text.size(); ++index) {
        const char letter = text[index];
        const bool wordStart = index == 0 || text[index - 1] == ' ' || text[index - 1] == '(';
        if (wordStart) {
            optionWord = letter == '-';
        }
        if (letter == '\\') {
            roff += "\\e";
        } else if (letter == '-' && (optionWord || index == 0 || !IsAlphanumeric(text[index - 1]))) {
            roff += "\\-";
        } else {
            roff += letter;
        }
    }
    // A line must not start with a control character.
    if (!roff.empty() && (roff.front() == '.' || roff.front() == '\'')) {
        roff.insert(0, "\\&");
    }
    return roff;
}

// One sentence a line, as roff sources are written.
std::string Sentences(std::string_view text)
{
    std::string lines;
    for (std::size_t end = text.find(". "); !text.empty(); end = text.find(". ")) {
        const std::size_t length = end == std::string_view::npos ? text.size() : end + 1;
        lines += Roff(text.substr(0, length)) + "\n";
        text.remove_prefix(std::min(text.size(), length + 1));
    }
    return lines;
}

std::string Bold(std::string_view text)
{
    return "\\fB" + Roff(text) + "\\fR";
}

std::string Italic(std::string_view text)
{
    return "\\fI" + Roff(text) + "\\fR";
}

// "FILE.png|FILE.svg" in italics, the bar upright.
std::string ValueAlternatives(std::string_view value)
{
    std::string text;
    for (std::size_t bar = value.find('|');; bar = value.find('|')) {
        text += Italic(value.substr(0, bar));
        if (bar == std::string_view::npos) {
            return text;
        }
        text += "|";
        value.remove_prefix(bar + 1);
    }
}

std::string OptionWithValue(Option option, bool synopsis)
{
    const OptionDefinition& definition = Definition(option);
    std::string text = Bold(definition.name);
    const std::string_view value = synopsis && !definition.synopsisValue.english.empty()
        ? definition.synopsisValue.english
        : definition.value.english;
    if (!value.empty()) {
        // An unbreakable space keeps the value with its option.
        text += "\\ " + ValueAlternatives(value);
    }
    return text;
}

std::string SynopsisPart()
{
    std::string text;
    for (const CommandDefinition& command : Commands()) {
        // .SY sets the command and indents its further lines, without hyphenation.
        text += ".SY " + std::string(Program) + "\n" + Bold(command.name) + "\n";
        if (!command.operands.english.empty()) {
            // "\&": the dots end no sentence.
            text += Italic(command.operands.english) + "\\&\n";
        }
        for (const SynopsisItem& item : Synopsis(command.command)) {
            std::string alternatives;
            for (const Option option : item.options) {
                alternatives += (alternatives.empty() ? "" : " | ") + OptionWithValue(option, true);
            }
            text += (item.required ? alternatives : "[" + alternatives + "]") + "\n";
        }
        text += ".YS\n";
    }
    return text;
}

std::string OptionText(Command command, const OptionUse& use)
{
    const OptionDefinition& option = Definition(use.option);
    std::string text(option.summary.english);
    const NumberRange range = RangeOf(option.kind);
    if (StatesOwnRange(option.kind)) {
        text += ", " + std::to_string(range.lowest) + " to " + std::to_string(range.highest);
    }
    if (!use.fallback.english.empty()) {
        text += " (default: " + std::string(use.fallback.english) + ")";
    }
    std::vector<std::string> excluded;
    for (const Option other : ExcludedWith(command, use.option)) {
        excluded.emplace_back(Definition(other).name);
    }
    if (!excluded.empty()) {
        text += "; not with " + Join(excluded, " or ");
    }
    // The page is the same for every platform; the Windows program draws PNG only.
    if (use.option == Option::Plot) {
        text += "; on Windows PNG only (an SVG name is refused with exit status 2)";
    }
    return Roff(text + ".");
}

std::string NumbersNote(const CommandDefinition& command)
{
    std::vector<std::string> names;
    for (const Text& name : AmountNames(command.command)) {
        names.push_back(Italic(name.english));
    }
    if (names.empty()) {
        return {};
    }
    return ".PP\n" + Join(names, ", ") + ": whole numbers from " + Roff(std::to_string(AmountRange.lowest)) + " to "
        + std::to_string(AmountRange.highest) + ".\n" + Sentences(command.note.english);
}

std::string OptionsPart()
{
    std::string text;
    for (const CommandDefinition& command : Commands()) {
        text += ".SS \"" + std::string(Program) + " " + std::string(command.name) + "\"\n";
        std::string_view description = command.description.english;
        bool first = true;
        for (std::size_t end = description.find('\n'); !description.empty(); end = description.find('\n')) {
            text += (first ? "" : ".PP\n") + Sentences(description.substr(0, end));
            description.remove_prefix(end == std::string_view::npos ? description.size() : end + 1);
            first = false;
        }
        for (const OptionUse& use : command.options) {
            const OptionDefinition& option = Definition(use.option);
            const std::string alias = option.alias.empty() ? "" : Bold(option.alias) + ", ";
            text += ".TP\n" + alias + OptionWithValue(use.option, false) + "\n" + OptionText(command.command, use)
                + "\n";
        }
        text += NumbersNote(command);
    }
    return text;
}

std::string ExitStatusPart()
{
    std::string text;
    for (const ExitStatus status : {ExitSuccess, ExitFailure, ExitUsage}) {
        std::vector<std::string> causes;
        for (const ExitCause& cause : ExitCauses()) {
            if (cause.status != status) {
                continue;
            }
            std::string line(cause.text.english);
            if (cause.commands.size() < Commands().size()) {
                std::vector<std::string> names;
                for (const Command command : cause.commands) {
                    names.emplace_back(Definition(command).name);
                }
                line += " (" + Join(names, ", ") + ")";
            }
            causes.push_back(line);
        }
        text += ".TP\n.B " + std::to_string(status) + "\n" + Roff(Join(causes, "; ") + ".") + "\n";
    }
    return text;
}

std::string Marker(std::string_view edge, std::string_view name)
{
    return ".\\\" " + std::string(edge) + " GENERATED " + std::string(name) + "\n";
}

} // namespace

std::vector<std::string_view> ManualParts()
{
    return {"synopsis", "options", "exit-status"};
}

std::string ManualPart(std::string_view name)
{
    if (name == "synopsis") {
        return SynopsisPart();
    }
    if (name == "options") {
        return OptionsPart();
    }
    if (name == "exit-status") {
        return ExitStatusPart();
    }
    throw std::invalid_argument("no manual part " + std::string(name));
}

std::string UpdateManual(std::string_view page)
{
    std::string updated(page);
    for (const std::string_view name : ManualParts()) {
        const std::string begin = Marker("BEGIN", name);
        const std::string end = Marker("END", name);
        const std::size_t first = updated.find(begin);
        const std::size_t last = first == std::string::npos ? first : updated.find(end, first);
        if (last == std::string::npos) {
            throw std::runtime_error(
                std::string("the manual page lacks the lines ").append(begin).append("and ").append(end));
        }
        updated.replace(first + begin.size(), last - first - begin.size(), ManualPart(name));
    }
    return updated;
}

} // namespace simcli
