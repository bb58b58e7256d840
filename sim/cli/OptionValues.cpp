// The values of the options, read as the C++ types of their places in the settings.
#include "CommandLine.h"

#include <algorithm>
#include <cctype>
#include <variant>

namespace simcli {

namespace {

std::string Prefix(const OptionDefinition& option)
{
    return "Option " + std::string(option.name) + ": ";
}

// Kinds not named here are read as an amount, so a new numeric kind with its own limits needs its
// own case.
SettingKind SettingKindOf(const OptionDefinition& option)
{
    switch (option.kind) {
    case ValueKind::Coups:
        return SettingKind::Coups;
    case ValueKind::Games:
        return SettingKind::Games;
    case ValueKind::Threads:
        return SettingKind::Threads;
    default:
        return SettingKind::Amount;
    }
}

// The variant holds either the value read or the reason for refusing it, which is thrown with the
// option's name in front. Value can't itself be std::string, as the two alternatives could then
// not be told apart by type.
template <typename Value> Value Checked(const OptionDefinition& option, std::variant<Value, std::string> read)
{
    if (const std::string* reason = std::get_if<std::string>(&read)) {
        throw UsageError(Prefix(option) + *reason);
    }
    return std::get<Value>(read);
}

std::int64_t Number(const OptionDefinition& option, std::string_view text)
{
    return Checked(option, ParseSetting(SettingKindOf(option), text));
}

// Only the text is lowered, so "Bild.PNG" matches ".png" but a suffix with capitals would match
// nothing. The size check comes first because the iterator would otherwise start before the text.
bool EndsWith(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size()
        && std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<std::ptrdiff_t>(suffix.size()),
            [](char a, char b) { return a == static_cast<char>(std::tolower(static_cast<unsigned char>(b))); });
}

std::string ChartFile(const OptionDefinition& option, std::string_view path, const BuildFeatures& build)
{
    if (!build.plots) {
        throw UsageError(Prefix(option) + "dieser Build zeichnet keine Diagramme");
    }
    const std::vector<std::string_view> endings = ChartEndings(&build);
    if (std::none_of(endings.begin(), endings.end(), [&](std::string_view ending) { return EndsWith(path, ending); })) {
        // The endings of every build tell two refusals apart: an ending known elsewhere but not in
        // this build, and one known nowhere, which gets the list of those allowed.
        const std::vector<std::string_view> everywhere = ChartEndings(nullptr);
        if (std::any_of(everywhere.begin(), everywhere.end(),
                [&](std::string_view ending) { return EndsWith(path, ending); })) {
            throw UsageError(Prefix(option) + "unter Windows nur PNG, kein SVG: „" + std::string(path) + "“");
        }
        std::string list;
        for (std::size_t index = 0; index < endings.size(); ++index) {
            // Three endings a, b and c are listed as "a, b oder c", two as "a oder b", and a
            // single one stands alone.
            list += (index == 0 ? "" : index + 1 == endings.size() ? " oder " : ", ") + std::string(endings[index]);
        }
        throw UsageError(Prefix(option) + "der Dateiname muss auf " + list + " enden: „" + std::string(path) + "“");
    }
    return std::string(path);
}

} // namespace

// A flag has no value to read: that the option was given is what makes it true, so the text is
// ignored.
template <> bool ReadValue<bool>(const OptionDefinition&, std::string_view, const BuildFeatures&)
{
    return true;
}

// The cast checks no range itself, so the limits ParseSetting applies to the option's kind have to
// fit the 32 bits.
template <>
std::int32_t ReadValue<std::int32_t>(const OptionDefinition& option, std::string_view text, const BuildFeatures&)
{
    return static_cast<std::int32_t>(Number(option, text));
}

// Returns a filled optional for any number accepted, so a given 0 stays distinct from an empty
// setting.
template <>
std::optional<std::int32_t> ReadValue<std::optional<std::int32_t>>(
    const OptionDefinition& option, std::string_view text, const BuildFeatures&)
{
    return static_cast<std::int32_t>(Number(option, text));
}

template <> unsigned ReadValue<unsigned>(const OptionDefinition& option, std::string_view text, const BuildFeatures&)
{
    return static_cast<unsigned>(Number(option, text));
}

template <>
std::uint64_t ReadValue<std::uint64_t>(const OptionDefinition& option, std::string_view text, const BuildFeatures&)
{
    // Seeds have their own parser, as Number returns a signed 64-bit value and couldn't carry the
    // upper half of the unsigned range.
    if (option.kind == ValueKind::Seed) {
        return Checked(option, ParseSeed(text));
    }
    return static_cast<std::uint64_t>(Number(option, text));
}

template <>
sim::GridRange ReadValue<sim::GridRange>(const OptionDefinition& option, std::string_view text, const BuildFeatures&)
{
    return Checked(option, ParseGrid(text));
}

// The kind decides the rule: a chart needs a permitted ending and a build that draws, while other
// names only have to be non-empty. "-" passes through unchanged.
template <>
std::optional<std::string> ReadValue<std::optional<std::string>>(
    const OptionDefinition& option, std::string_view text, const BuildFeatures& build)
{
    if (option.kind == ValueKind::Chart) {
        return ChartFile(option, text, build);
    }
    if (text.empty()) {
        throw UsageError(Prefix(option) + "braucht einen Dateinamen oder -");
    }
    return std::string(text);
}

// The comparison is exact, so "DE" is refused like any other word, and an empty text too.
template <>
std::optional<sim::CsvForm> ReadValue<std::optional<sim::CsvForm>>(
    const OptionDefinition& option, std::string_view text, const BuildFeatures&)
{
    if (text == "de") {
        return sim::CsvForm::German;
    }
    if (text == "plain") {
        return sim::CsvForm::Plain;
    }
    throw UsageError(Prefix(option) + "„" + std::string(text) + "“ ist weder de noch plain");
}

} // namespace simcli
