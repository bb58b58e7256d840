#include "Documents.h"

#include "base/GermanNumbers.h"

namespace simcli {

namespace {

OwnedText Own(Text text)
{
    return {std::string(text.german), std::string(text.english)};
}

void Append(OwnedText& text, const OwnedText& more)
{
    text.german += more.german;
    text.english += more.english;
}

OwnedText Joined(const std::vector<OwnedText>& parts, Text separator)
{
    OwnedText joined;
    for (std::size_t index = 0; index < parts.size(); ++index) {
        if (index > 0) {
            Append(joined, Own(separator));
        }
        Append(joined, parts[index]);
    }
    return joined;
}

// The value as the synopsis shows it: the file endings a value takes, "DATEI.csv|-".
Terms ValueTerms(const OptionDefinition& option, const BuildFeatures* build)
{
    const auto value = [](std::string german, std::string english) { return Term{{german, english}, true}; };
    const std::string german(option.value.german);
    const std::string english(option.value.english);
    switch (option.kind) {
    case ValueKind::Table:
        return {value(german + ".csv", english + ".csv"), Term{{"|", "|"}}, value("-", "-")};
    case ValueKind::Chart: {
        Terms terms;
        for (const std::string_view ending : ChartEndings(build)) {
            if (!terms.empty()) {
                terms.push_back(Term{{"|", "|"}});
            }
            terms.push_back(value(german + std::string(ending), english + std::string(ending)));
        }
        return terms;
    }
    default:
        return german.empty() ? Terms{} : Terms{value(german, english)};
    }
}

Terms WithValue(const OptionDefinition& option, const BuildFeatures* build, bool synopsis)
{
    Terms terms{Term{Own({option.name, option.name})}};
    const Terms value = synopsis      ? ValueTerms(option, build)
        : option.value.german.empty() ? Terms{}
                                      : Terms{Term{Own(option.value), true}};
    terms.insert(terms.end(), value.begin(), value.end());
    return terms;
}

SynopsisLine SynopsisOf(const CommandDefinition& command, const BuildFeatures* build)
{
    SynopsisLine line{command.name, Own(command.operands), {}};
    for (const SynopsisItem& item : Synopsis(command.command)) {
        SynopsisEntry entry{{}, item.required};
        for (const OptionDefinition* option : item.options) {
            entry.alternatives.push_back(WithValue(*option, build, true));
        }
        line.entries.push_back(entry);
    }
    return line;
}

OwnedText DefaultOf(const CommandDefinition& command, const OptionUse& use, unsigned cores)
{
    if (!use.details.fallback.german.empty()) {
        return Own(use.details.fallback);
    }
    const std::optional<std::int64_t> value = use.show(command.defaults(cores));
    if (!value) {
        return {};
    }
    return {sim::GroupedInteger(*value), std::to_string(*value)};
}

// The chart's names, which differ between the builds.
OwnedText ChartRule(const BuildFeatures* build)
{
    if (build == nullptr) {
        return {"",
            "; PNG for a name ending in .png, SVG for one ending in .svg, in any case; other names are "
            "refused; the Windows program draws PNG only and refuses an .svg name (exit status 2)"};
    }
    if (!build->plots) {
        return {" (nicht in diesem Build: er zeichnet keine Diagramme)", ""};
    }
    if (!build->svg) {
        return {"; der Name endet auf .png (unter Windows nur PNG)", ""};
    }
    return {"; PNG für einen Namen auf .png, SVG für einen auf .svg, groß oder klein geschrieben; andere Namen "
            "werden abgelehnt",
        ""};
}

OptionEntry Entry(const CommandDefinition* command, const OptionDefinition& option, const BuildFeatures* build)
{
    const Terms label = WithValue(option, build, false);

    OwnedText text = Own(option.summary);
    if (StatesOwnRange(option.kind)) {
        const OwnedText range = RangeText(RangeOf(option.kind));
        Append(text, {", " + range.german, ", " + range.english});
    }
    if (option.kind == ValueKind::Chart) {
        Append(text, ChartRule(build));
    }
    const OptionUse* use = command == nullptr ? nullptr : FindUse(command->command, option);
    if (use != nullptr) {
        // The cores are named, not counted, where the default depends on them.
        const OwnedText fallback = DefaultOf(*command, *use, 1);
        if (!fallback.german.empty()) {
            Append(text, {" (" + fallback.german + ")", " (default: " + fallback.english + ")"});
        }
        std::vector<OwnedText> excluded;
        for (const OptionDefinition* other : ExcludedWith(command->command, option)) {
            excluded.push_back(Own({other->name, other->name}));
        }
        if (!excluded.empty()) {
            const OwnedText names = Joined(excluded, {" oder ", " or "});
            Append(text, {"; nicht mit " + names.german, "; not with " + names.english});
        }
        if (!use->details.needs.empty()) {
            const std::string needs(use->details.needs);
            Append(text, {"; nur mit " + needs, "; only with " + needs});
        }
    }
    return {std::string(option.alias), label, text};
}

std::vector<ExitEntry> Exits(const Command* command)
{
    std::vector<ExitEntry> entries;
    for (const ExitStatus status : {ExitSuccess, ExitFailure, ExitUsage}) {
        std::vector<OwnedText> causes;
        std::vector<OwnedText> tagged;
        for (const ExitCause& cause : ExitCauses()) {
            if (cause.status != status || (command != nullptr && !CausedBy(cause, *command))) {
                continue;
            }
            causes.push_back(Own(cause.text));
            OwnedText tag = Own(cause.text);
            if (cause.commands.size() < Commands().size()) {
                std::vector<OwnedText> names;
                for (const Command other : cause.commands) {
                    names.push_back(Own({Definition(other).name, Definition(other).name}));
                }
                const OwnedText list = Joined(names, {", ", ", "});
                Append(tag, {" (" + list.german + ")", " (" + list.english + ")"});
            }
            tagged.push_back(tag);
        }
        entries.push_back({status, Joined(causes, {"; ", "; "}), Joined(tagged, {"; ", "; "})});
    }
    return entries;
}

std::optional<OwnedText> Numbers(const CommandDefinition& command)
{
    std::vector<OwnedText> names;
    for (const Text& name : AmountNames(command.command)) {
        names.push_back(Own(name));
    }
    if (names.empty()) {
        return std::nullopt;
    }
    const OwnedText list = Joined(names, {", ", ", "});
    const OwnedText range = RangeText(AmountRange);
    return OwnedText{list.german + ": ganze Zahlen von " + range.german + ". " + std::string(command.note.german),
        list.english + ": whole numbers from " + range.english + ". " + std::string(command.note.english)};
}

} // namespace

CommandDocument DescribeCommand(Command command, const BuildFeatures* build)
{
    const CommandDefinition& definition = Definition(command);
    CommandDocument document;
    document.command = &definition;
    document.synopsis = SynopsisOf(definition, build);
    // Paragraphs are separated by "\n" alike in both languages.
    std::string_view german = definition.description.german;
    std::string_view english = definition.description.english;
    while (!german.empty() || !english.empty()) {
        const std::size_t germanEnd = std::min(german.find('\n'), german.size());
        const std::size_t englishEnd = std::min(english.find('\n'), english.size());
        document.paragraphs.push_back(Own({german.substr(0, germanEnd), english.substr(0, englishEnd)}));
        german.remove_prefix(std::min(german.size(), germanEnd + 1));
        english.remove_prefix(std::min(english.size(), englishEnd + 1));
    }
    for (const OptionDefinition* option : OptionsOf(command)) {
        document.options.push_back(Entry(&definition, *option, build));
    }
    document.numbers = Numbers(definition);
    document.exits = Exits(&command);
    return document;
}

ProgramDocument DescribeProgram(const BuildFeatures* build)
{
    ProgramDocument document;
    for (const CommandDefinition& command : Commands()) {
        document.synopses.push_back(SynopsisOf(command, build));
        document.commands.push_back(DescribeCommand(command.command, build));
    }
    for (const OptionDefinition* option : OptionsOf(Command::Help)) {
        document.synopses.push_back({{}, {}, {SynopsisEntry{{WithValue(*option, build, true)}, true}}});
        document.options.push_back(Entry(nullptr, *option, build));
    }
    for (const Text& note : UsageNotes()) {
        document.notes.push_back(Own(note));
    }
    document.exits = Exits(nullptr);
    return document;
}

} // namespace simcli
