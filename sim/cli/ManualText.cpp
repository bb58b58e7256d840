/*
 * Renders the program's document as English roff and puts it into an existing manual page.
 * UpdateManual goes through the names from ManualParts, finds each part's pair of marker lines and
 * replaces what stands between them with the text from ManualPart. ManualPart describes the
 * program afresh on each call and hands the document to one of four part functions. Those write
 * the macros themselves and pass the document's words through Roff, directly or by way of Bold,
 * Italic, Styled and Sentences, so that escaping happens once.
 */
#include "ManualText.h"

#include "CommandLine.h"
#include "Documents.h"
#include "TextLayout.h"

#include <cctype>
#include <stdexcept>

namespace simcli {

namespace {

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
            // Decided anew at each word start, so each dash of an option is a minus, also the
            // inner one of "--dry-run". In "well-known" the word starts with a letter and the
            // hyphen stays; in "3-5" it stays too, but in "-5" or "=-5" it becomes a minus.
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
        // The escape prints nothing but takes the first place on the line, so roff reads the dot
        // or quote as text and not as a request.
        roff.insert(0, "\\&");
    }
    return roff;
}

// One sentence a line, as roff sources are written.
std::string Sentences(std::string_view text)
{
    std::string lines;
    // "One. Two." is cut at index 3: the period stays with "One.", the space is dropped, and
    // "Two." goes out as the rest. An abbreviation followed by a space is cut in the same way.
    // Roff sees each piece alone, so its check for a leading dot holds for each line.
    for (std::size_t end = text.find(". "); !text.empty(); end = text.find(". ")) {
        const std::size_t length = end == std::string_view::npos ? text.size() : end + 1;
        lines += Roff(text.substr(0, length)) + "\n";
        text.remove_prefix(std::min(text.size(), length + 1));
    }
    return lines;
}

std::string Bold(std::string_view text)
{
    // Ends by switching to roman rather than to the font used before, so styled pieces are placed
    // side by side and not nested.
    return "\\fB" + Roff(text) + "\\fR";
}

std::string Italic(std::string_view text)
{
    return "\\fI" + Roff(text) + "\\fR";
}

// "\fB\-\-plot\fR\ \fIFILE.png\fR|\fIFILE.svg\fR": an unbreakable space keeps the
// value with its option; the bar stands upright.
std::string Styled(const Terms& terms)
{
    std::string text;
    for (std::size_t index = 0; index < terms.size(); ++index) {
        const Term& term = terms[index];
        if (term.text.english == "|") {
            text += "|";
            continue;
        }
        if (index > 0 && terms[index - 1].text.english != "|") {
            text += "\\ ";
        }
        text += term.value ? Italic(term.text.english) : Bold(term.text.english);
    }
    return text;
}

std::string SynopsisPart(const ProgramDocument& document)
{
    std::string text;
    for (const SynopsisLine& line : document.synopses) {
        // .SY sets the command and indents its further lines, without hyphenation.
        text += ".SY " + std::string(ProgramName) + "\n";
        if (!line.command.empty()) {
            text += Bold(line.command) + "\n";
        }
        if (!line.operands.english.empty()) {
            // "\&": the dots end no sentence.
            text += Italic(line.operands.english) + "\\&\n";
        }
        for (const SynopsisEntry& entry : line.entries) {
            std::string alternatives;
            for (const Terms& alternative : entry.alternatives) {
                alternatives += (alternatives.empty() ? "" : " | ") + Styled(alternative);
            }
            text += (entry.required ? alternatives : "[" + alternatives + "]") + "\n";
        }
        text += ".YS\n";
    }
    return text;
}

std::string OptionItems(const std::vector<OptionEntry>& options)
{
    std::string text;
    for (const OptionEntry& option : options) {
        const std::string alias = option.alias.empty() ? "" : Bold(option.alias) + ", ";
        // .TP takes the next line as its label and what follows as the indented body, so alias and
        // label have to share one line. The closing period is added here, so the option texts come
        // without one.
        text += ".TP\n" + alias + Styled(option.label) + "\n" + Roff(option.text.english + ".") + "\n";
    }
    return text;
}

std::string UsagePart(const ProgramDocument& document)
{
    std::string text;
    for (const OwnedText& note : document.notes) {
        text += ".PP\n" + Sentences(note.english);
    }
    return text + OptionItems(document.options);
}

std::string OptionsPart(const ProgramDocument& document)
{
    std::string text;
    for (const CommandDocument& command : document.commands) {
        text += ".SS \"" + std::string(ProgramName) + " " + std::string(command.command->name) + "\"\n";
        bool first = true;
        for (const OwnedText& paragraph : command.paragraphs) {
            // The .SS heading already opens a paragraph, so only the later ones need .PP.
            text += (first ? "" : ".PP\n") + Sentences(paragraph.english);
            first = false;
        }
        text += OptionItems(command.options);
        if (command.numbers) {
            // .PP also ends the indentation left by the last option's .TP.
            text += ".PP\n" + Sentences(command.numbers->english);
        }
    }
    return text;
}

std::string ExitStatusPart(const ProgramDocument& document)
{
    std::string text;
    for (const ExitEntry& exit : document.exits) {
        // Uses the causes tagged with their commands, since this one list covers the causes of the
        // whole program.
        text += ".TP\n.B " + std::to_string(exit.status) + "\n" + Roff(exit.tagged.english + ".") + "\n";
    }
    return text;
}

std::string Marker(std::string_view edge, std::string_view name)
{
    // A line starting with these characters is a roff comment, so the markers don't show in the
    // printed page. The newline belongs to the marker, so a name matches only when it ends its
    // line.
    return ".\\\" " + std::string(edge) + " GENERATED " + std::string(name) + "\n";
}

} // namespace

// Each name needs a branch in ManualPart, which throws std::invalid_argument for others, and a
// pair of markers in the page.
std::vector<std::string_view> ManualParts()
{
    return {"synopsis", "usage", "options", "exit-status"};
}

std::string ManualPart(std::string_view name)
{
    const ProgramDocument document = DescribeProgram(nullptr);
    if (name == "synopsis") {
        return SynopsisPart(document);
    }
    if (name == "usage") {
        return UsagePart(document);
    }
    if (name == "options") {
        return OptionsPart(document);
    }
    if (name == "exit-status") {
        return ExitStatusPart(document);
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
        // END is searched for only from BEGIN onwards, so an END standing earlier doesn't count. A
        // missing BEGIN passes npos on, and one check covers both cases.
        const std::size_t last = first == std::string::npos ? first : updated.find(end, first);
        if (last == std::string::npos) {
            throw std::runtime_error(
                std::string("the manual page lacks the lines ").append(begin).append("and ").append(end));
        }
        // Both markers stay, so the page can be updated again. With "usage", BEGIN at 100 and its
        // 26 characters, and END at 200, the 74 characters from 126 on are replaced. The new text
        // has to end in a newline to keep END on its own line.
        updated.replace(first + begin.size(), last - first - begin.size(), ManualPart(name));
    }
    return updated;
}

} // namespace simcli
