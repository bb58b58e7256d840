// What the help texts and the manual page say, made in one walk over the command-line
// definition; HelpText.cpp writes it as the program's German help, ManualText.cpp as
// the manual page's English roff. The texts are in both languages; the renderers
// only choose one and lay it out.
#pragma once

#include "CommandLine.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace simcli {

// A word of a label or a synopsis: an option's name, or a value ("N", "DATEI.csv").
struct Term {
    OwnedText text;
    bool value = false;
};
using Terms = std::vector<Term>; // "--plot" "DATEI.png" "|" … without the spaces

// "[--through | --restart]": the alternatives, each an option with its value.
struct SynopsisEntry {
    std::vector<Terms> alternatives;
    bool required = false;
};

struct SynopsisLine {
    std::string_view command; // empty for the program alone
    OwnedText operands;
    std::vector<SynopsisEntry> entries;
};

struct OptionEntry {
    std::string alias; // "-h", or empty
    Terms label; // "--games", "N"
    OwnedText text; // what it does, its range, default, exclusions and limits
};

struct ExitEntry {
    ExitStatus status = ExitSuccess;
    OwnedText causes; // "; " between them; tagged with their commands in `tagged`
    OwnedText tagged;
};

struct CommandDocument {
    const CommandDefinition* command = nullptr;
    SynopsisLine synopsis;
    std::vector<OwnedText> paragraphs;
    std::vector<OptionEntry> options;
    std::optional<OwnedText> numbers; // "S, T, L: ganze Zahlen von … bis …" and the note
    std::vector<ExitEntry> exits; // of this command's causes
};

struct ProgramDocument {
    std::vector<SynopsisLine> synopses; // each command's, then the program's alone
    std::vector<OptionEntry> options; // those taken without a command
    std::vector<OwnedText> notes;
    std::vector<ExitEntry> exits; // of every cause
    std::vector<CommandDocument> commands;
};

// For `build` the help of this build; null: the manual page, for every build.
CommandDocument DescribeCommand(Command command, const BuildFeatures* build);
ProgramDocument DescribeProgram(const BuildFeatures* build);

} // namespace simcli
