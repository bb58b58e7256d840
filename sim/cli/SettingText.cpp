#include "SettingText.h"

#include "base/GermanNumbers.h"

#include <charconv>
#include <type_traits>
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

std::string Quoted(std::string_view text)
{
    return "„" + std::string(text) + "“";
}

std::string GroupedUnsigned(std::uint64_t value)
{
    // Above the signed range only the seed's top goes; its digits are grouped alike.
    if (value <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        return sim::GroupedInteger(static_cast<std::int64_t>(value));
    }
    const std::string head = sim::GroupedInteger(static_cast<std::int64_t>(value / 1000));
    const std::string tail = std::to_string(1000 + value % 1000).substr(1);
    return head + "." + tail;
}

template <typename Integer> std::variant<Integer, std::string> ParseInRange(NumberRange range, std::string_view text)
{
    Integer value{};
    switch (ReadNumber(text, value)) {
    case NumberText::Valid:
        if (std::cmp_greater_equal(value, range.lowest) && std::cmp_less_equal(value, range.highest)) {
            return value;
        }
        break;
    case NumberText::NotANumber:
        // A negative number is a number, outside an unsigned range.
        if (std::int64_t negative = 0;
            !std::is_signed_v<Integer> && ReadNumber(text, negative) != NumberText::NotANumber) {
            break;
        }
        return Quoted(text) + " ist keine ganze Zahl";
    case NumberText::OutOfRange:
        break;
    }
    return Quoted(text) + " liegt außerhalb von " + GermanRange(range);
}

} // namespace

NumberRange RangeOf(SettingKind kind)
{
    switch (kind) {
    case SettingKind::Amount:
        return AmountRange;
    case SettingKind::Coups:
        return CoupsRange;
    case SettingKind::Games:
        return GamesRange;
    case SettingKind::Threads:
        break;
    }
    return ThreadsRange;
}

std::string GermanRange(NumberRange range)
{
    return sim::GroupedInteger(range.lowest) + " bis " + GroupedUnsigned(range.highest);
}

std::optional<std::string> LevelsProblem(const sim::GameSettings& game)
{
    if (sim::LevelsFit(game)) {
        return std::nullopt;
    }
    return "Anfangssaldo mit Gewinnvorgabe oder maximalem Verlust liegt außerhalb von " + GermanRange(AmountRange);
}

std::variant<std::int64_t, std::string> ParseSetting(SettingKind kind, std::string_view text)
{
    return ParseInRange<std::int64_t>(RangeOf(kind), text);
}

std::variant<std::uint64_t, std::string> ParseSeed(std::string_view text)
{
    return ParseInRange<std::uint64_t>(SeedRange, text);
}

std::variant<sim::GridRange, std::string> ParseGrid(std::string_view text)
{
    std::vector<std::string_view> parts;
    std::string_view rest = text;
    for (std::size_t colon = rest.find(':'); colon != std::string_view::npos; colon = rest.find(':')) {
        parts.push_back(rest.substr(0, colon));
        rest.remove_prefix(colon + 1);
    }
    parts.push_back(rest);
    const std::string malformed = Quoted(text) + " ist kein Raster A:B:SCHRITT aus ganzen Zahlen";
    if (parts.size() != 1 && parts.size() != 3) {
        return malformed;
    }
    std::vector<std::int32_t> values;
    for (const std::string_view part : parts) {
        std::int32_t value = 0;
        switch (ReadNumber(part, value)) {
        case NumberText::Valid:
            values.push_back(value);
            break;
        case NumberText::NotANumber:
            return malformed;
        case NumberText::OutOfRange:
            return Quoted(text) + ": " + std::string(part) + " liegt außerhalb von " + GermanRange(AmountRange);
        }
    }
    const sim::GridRange range = values.size() == 1 ? sim::GridRange{values[0], values[0], 1}
                                                    : sim::GridRange{values[0], values[1], values[2]};
    if (range.first > range.last) {
        return Quoted(text) + ": Anfang " + sim::GroupedInteger(range.first) + " größer als Ende "
            + sim::GroupedInteger(range.last);
    }
    if (range.step <= 0) {
        return Quoted(text) + ": Schritt " + sim::GroupedInteger(range.step) + " muss größer als 0 sein";
    }
    return range;
}

} // namespace simcli
