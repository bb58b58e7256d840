/*
 * Lays out the German texts of a described command or program as plain text for the terminal.
 * HelpText picks the general or the command's own help, fetches the matching document for the
 * given build and joins its blocks with blank lines. The helpers turn terms into words and lists
 * into aligned columns, and leave line breaking to the layout functions. Nothing is kept between
 * calls.
 */
#include "HelpText.h"

#include "Documents.h"
#include "TextLayout.h"
#include "base/Utf8.h"

#include <algorithm>

namespace simcli {

namespace {

// Example: the terms "--plot", "DATEI.png", "|", "DATEI.svg" give "--plot DATEI.png|DATEI.svg".
std::string Plain(const Terms& terms)
{
    std::string text;
    for (std::size_t index = 0; index < terms.size(); ++index) {
        // A value follows its option after a space; "|" joins the values it stands between.
        const bool joined = index == 0 || terms[index].text.german == "|" || terms[index - 1].text.german == "|";
        text += (joined ? "" : " ") + terms[index].text.german;
    }
    return text;
}

// "kolvarin-sim backtest DATEI... [--start S] …", wrapped under its first option.
std::string SynopsisLines(const SynopsisLine& line, std::string_view indent)
{
    std::vector<std::string> words;
    if (!line.operands.german.empty()) {
        words.push_back(line.operands.german);
    }
    for (const SynopsisEntry& entry : line.entries) {
        std::vector<std::string> alternatives;
        for (const Terms& alternative : entry.alternatives) {
            alternatives.push_back(Plain(alternative));
        }
        const std::string text = Join(alternatives, " | ");
        // Brackets mark what may be left out, so a required entry with several alternatives shows
        // them bare, as "A | B". Each entry is one item for WrapItems.
        words.push_back(entry.required ? text : "[" + text + "]");
    }
    std::string head = std::string(indent) + std::string(ProgramName) + " ";
    if (!line.command.empty()) {
        head += std::string(line.command) + " ";
    }
    return WrapItems(head, words, sim::Utf8Characters(head));
}

std::string OptionList(const std::vector<OptionEntry>& options)
{
    const auto label = [](const OptionEntry& option) {
        return (option.alias.empty() ? "" : option.alias + ", ") + Plain(option.label);
    };
    std::size_t column = 0;
    for (const OptionEntry& option : options) {
        column = std::max(column, sim::Utf8Characters(label(option)));
    }
    // Two spaces stand before the label and at least two after it. With "-h, --help" as the widest
    // label, 10 characters, the texts start at column 14. Widths are counted in characters because
    // an umlaut takes two bytes in UTF-8.
    column += 4;
    std::string text = "Optionen:\n";
    for (const OptionEntry& option : options) {
        text += HangingParagraph("  " + label(option), option.text.german, column);
    }
    return text;
}

std::string ExitStatusList(const std::vector<ExitEntry>& exits)
{
    std::string text = "Exit-Status:\n";
    for (const ExitEntry& exit : exits) {
        // Column 5 is two spaces, a one-digit status and two spaces.
        text += HangingParagraph("  " + std::to_string(exit.status), exit.causes.german, 5);
    }
    return text;
}

std::string GeneralHelp(const BuildFeatures& build)
{
    const ProgramDocument document = DescribeProgram(&build);
    std::string text = "Aufruf:\n";
    for (const SynopsisLine& line : document.synopses) {
        text += SynopsisLines(line, "  ");
    }
    text
        += "  " + std::string(ProgramName) + " BEFEHL --help  nennt Optionen, Vorgaben und Wertebereiche\n\nBefehle:\n";
    std::size_t nameWidth = 0;
    for (const CommandDocument& command : document.commands) {
        // Counts bytes, which equals the printed width only while command names are plain ASCII.
        nameWidth = std::max(nameWidth, command.command->name.size());
    }
    for (const CommandDocument& command : document.commands) {
        text += HangingParagraph(
            "  " + std::string(command.command->name), std::string(command.command->summary.german), nameWidth + 4);
    }
    text += "\n" + OptionList(document.options) + "\n";
    for (const OwnedText& note : document.notes) {
        text += Wrap(note.german, "");
    }
    if (!build.plots) {
        text += "\nDieser Build zeichnet keine Diagramme (--plot).\n";
    }
    return text + "\n" + ExitStatusList(document.exits);
}

} // namespace

// Command::Help stands for the program as a whole and has to be handled before DescribeCommand is
// asked for a single command's document.
std::string HelpText(Command topic, const BuildFeatures& build)
{
    if (topic == Command::Help) {
        return GeneralHelp(build);
    }
    const CommandDocument document = DescribeCommand(topic, &build);
    std::string text = SynopsisLines(document.synopsis, "Aufruf: ") + "\n";
    for (const OwnedText& paragraph : document.paragraphs) {
        text += Wrap(paragraph.german, "") + "\n";
    }
    text += OptionList(document.options);
    if (document.numbers) {
        text += "\n" + Wrap(document.numbers->german, "");
    }
    return text + "\n" + ExitStatusList(document.exits);
}

// Starts with a space so that it can be appended directly to a message. For the command backtest
// it gives " (Hilfe: kolvarin-sim backtest --help)"; for Command::Help the name and its space drop
// out.
std::string HelpHint(Command topic)
{
    std::string command = topic == Command::Help ? "" : std::string(Definition(topic).name) + " ";
    return " (Hilfe: " + std::string(ProgramName) + " " + command + "--help)";
}

std::string VersionText()
{
    return std::string(ProgramName) + " " + std::string(ProgramVersion()) + "\n";
}

} // namespace simcli
