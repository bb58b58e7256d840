#include "Report.h"

#include "GermanNumbers.h"
#include "Json.h"
#include "PrintableText.h"
#include "Utf8.h"

#include <array>
#include <cstdint>

namespace sim {

namespace {

constexpr std::size_t LabelWidth = 30;

std::string PadRight(std::string_view text, std::size_t width)
{
    std::string padded(text);
    for (std::size_t n = Utf8Characters(text); n < width; ++n) {
        padded.push_back(' ');
    }
    return padded;
}

std::string PadLeft(std::string_view text, std::size_t width)
{
    std::string padded;
    for (std::size_t n = Utf8Characters(text); n < width; ++n) {
        padded.push_back(' ');
    }
    return padded.append(text);
}

// Two decimals; more for a small share that would otherwise show as 0,00 %.
std::string Share(double share)
{
    return GermanPercent(share, share > 0.0 && share < 0.0001 ? 4 : 2);
}

std::string Line(std::string_view label, std::string_view value)
{
    return PadRight(label, LabelWidth) + std::string(value) + "\n";
}

std::string Units(std::int64_t amount)
{
    return GroupedInteger(amount) + " Stücke";
}

std::string SettingsLine(const GameSettings& game)
{
    return "Anfangssaldo " + Units(game.start) + ", Gewinnvorgabe " + Units(game.target) + ", maximaler Verlust "
        + Units(game.limit);
}

std::string SummaryText(const Tally& tally, GameKind kind)
{
    std::string text;
    const std::uint64_t width = GroupedInteger(static_cast<std::int64_t>(tally.Coups())).size();
    const auto count
        = [width](std::uint64_t value) { return PadLeft(GroupedInteger(static_cast<std::int64_t>(value)), width); };
    text += Line("Spiele", count(tally.Games()));
    text += Line("Coups", count(tally.Coups()));
    text += Line("Wettcoups", count(tally.BettingCoups()));
    std::string hits = count(tally.Hits());
    if (const auto rate = tally.HitRate()) {
        hits += "   " + GermanPercent(*rate, 2) + " der Wettcoups (erwartet " + GermanPercent(ExactHitRate, 2) + ")";
    }
    text += Line("Treffer", hits);
    text += "\n" + Line("Spielende", "Anteil     95 %-Intervall (Wilson)");
    for (const auto& [reason, key, name] : StopReasons) {
        if (!CanEnd(kind, reason)) {
            continue;
        }
        std::string value = PadLeft(GermanPercent(0.0, 2), 8);
        if (tally.Games() != 0) {
            const Interval interval = WilsonInterval(tally.Stopped(reason), tally.Games());
            const double share = static_cast<double>(tally.Stopped(reason)) / static_cast<double>(tally.Games());
            value = PadLeft(Share(share), 8) + "   " + PadLeft(Share(interval.low), 8) + " bis " + Share(interval.high);
        }
        text += Line("  " + std::string(name), value);
    }
    text += "\n";
    if (const auto mean = tally.MeanCoups()) {
        text += Line("Coups je Spiel",
            "Mittel " + GermanDecimal(*mean, 2) + ", Median " + GermanDecimal(*tally.MedianCoups(), 1));
    }
    if (const auto balance = tally.MeanFinalBalance()) {
        text += Line("Endsaldo im Mittel", GermanDecimal(*balance, 2) + " Stücke");
    }
    // Win minus stake, so a loss is negative; beside it the exact expectation.
    std::string result = "keine Wettcoups";
    if (const auto mean = tally.ResultPerBettingCoup()) {
        result = SignedGermanDecimal(*mean, 4) + " Stücke";
        if (const auto interval = tally.ResultPerBettingCoupInterval()) {
            result += " (95 %-Intervall " + SignedGermanDecimal(interval->low, 4) + " bis "
                + SignedGermanDecimal(interval->high, 4) + ")";
        }
    }
    text += Line("Ergebnis je Wettcoup", result);
    text += Line("", "exakt -7/37 = " + SignedGermanDecimal(ExactResultPerBettingCoup, 4) + " Stücke");
    return text;
}

std::string JsonInterval(std::optional<Interval> interval)
{
    if (!interval) {
        return "null";
    }
    return "[" + JsonNumber(std::optional<double>(interval->low)) + ", "
        + JsonNumber(std::optional<double>(interval->high)) + "]";
}

std::string SummaryJson(const Tally& tally, GameKind kind)
{
    std::string json;
    json += "  \"games\": " + JsonNumber(tally.Games()) + ",\n";
    json += "  \"coups\": " + JsonNumber(tally.Coups()) + ",\n";
    json += "  \"betting_coups\": " + JsonNumber(tally.BettingCoups()) + ",\n";
    json += "  \"hits\": " + JsonNumber(tally.Hits()) + ",\n";
    json += "  \"hit_rate\": " + JsonNumber(tally.HitRate()) + ",\n";
    json += "  \"stopped\": {";
    const char* separator = "\n";
    for (const auto& [reason, key, name] : StopReasons) {
        if (!CanEnd(kind, reason)) {
            continue;
        }
        const std::uint64_t stopped = tally.Stopped(reason);
        std::optional<double> share;
        std::optional<Interval> interval;
        if (tally.Games() != 0) {
            share = static_cast<double>(stopped) / static_cast<double>(tally.Games());
            interval = WilsonInterval(stopped, tally.Games());
        }
        json += separator;
        json += "    \"" + std::string(key) + "\": {\"games\": " + JsonNumber(stopped)
            + ", \"share\": " + JsonNumber(share) + ", \"ci95\": " + JsonInterval(interval) + "}";
        separator = ",\n";
    }
    json += "\n  },\n";
    json += "  \"coups_per_game\": {\"mean\": " + JsonNumber(tally.MeanCoups())
        + ", \"median\": " + JsonNumber(tally.MedianCoups()) + "},\n";
    json += "  \"mean_final_balance\": " + JsonNumber(tally.MeanFinalBalance()) + ",\n";
    json += "  \"result_per_betting_coup\": {\"mean\": " + JsonNumber(tally.ResultPerBettingCoup())
        + ", \"ci95\": " + JsonInterval(tally.ResultPerBettingCoupInterval())
        + ", \"exact\": " + JsonNumber(std::optional<double>(ExactResultPerBettingCoup)) + "}\n";
    return json;
}

std::string GameSettingsJson(const GameSettings& game)
{
    return "\"start\": " + JsonNumber(std::int64_t{game.start}) + ", \"target\": "
        + JsonNumber(std::int64_t{game.target}) + ", \"limit\": " + JsonNumber(std::int64_t{game.limit});
}

std::string NoticeText(const Notice& notice)
{
    return std::string(ReasonText(notice.reason)) + " bei Coup " + GroupedInteger(notice.coup) + ", Saldo "
        + Units(notice.balance);
}

// Files played through, by their first notice: target, limit, none.
std::array<std::uint64_t, 3> FirstNotices(const std::vector<FileResult>& files)
{
    std::array<std::uint64_t, 3> counts{};
    for (const FileResult& file : files) {
        const auto& notice = file.outcome.firstNotice;
        ++counts[!notice ? 2 : notice->reason == StopReason::Target ? 0 : 1];
    }
    return counts;
}

} // namespace

std::string SimulateText(const SimulateOptions& options, const Tally& tally)
{
    std::string text = "Simulation mit " + GroupedInteger(static_cast<std::int64_t>(options.games))
        + (options.games == 1 ? " Spiel\n" : " Spielen\n");
    text += SettingsLine(options.game) + ",\n";
    text += "höchstens " + GroupedInteger(options.maxCoups) + " Coups je Spiel, Startwert "
        + std::to_string(options.seed) + " (xoshiro256**, Zahlen 0 bis 36 ohne Verzerrung)\n\n";
    return text + SummaryText(tally, GameKind::Simulated);
}

std::string SimulateJson(const SimulateOptions& options, const Tally& tally)
{
    std::string json = "{\n  \"command\": \"simulate\",\n";
    json += "  \"settings\": {\"games\": " + JsonNumber(options.games)
        + ", \"max_coups\": " + JsonNumber(std::int64_t{options.maxCoups}) + ", " + GameSettingsJson(options.game)
        + ", \"seed\": " + JsonNumber(options.seed) + "},\n";
    json += "  \"generator\": \"xoshiro256** seeded by SplitMix64 from (seed, game index), 0..36 by Lemire's "
            "unbiased bounded method\",\n";
    return json + SummaryJson(tally, GameKind::Simulated) + "}\n";
}

std::string BacktestText(const BacktestSettings& settings, const std::vector<FileResult>& files, const Tally& tally)
{
    std::string text = "Backtest mit " + GroupedInteger(static_cast<std::int64_t>(files.size()))
        + (files.size() == 1 ? " Datei\n" : " Dateien\n");
    text += SettingsLine(settings.game) + ",\n";
    text += settings.through ? "jede Datei ganz gespielt\n\n" : "jede Datei bis zur ersten Mitteilung gespielt\n\n";
    for (const FileResult& file : files) {
        text += PrintableText(file.file, file.file.size()) + "\n";
        text += "  " + GroupedInteger(file.coups) + " Coups, " + GroupedInteger(file.bettingCoups) + " Wettcoups, "
            + GroupedInteger(file.hits) + " Treffer, Endsaldo " + Units(file.finalBalance) + "\n";
        if (settings.through) {
            text += "  erste Mitteilung: "
                + (file.outcome.firstNotice ? NoticeText(*file.outcome.firstNotice) : std::string("keine")) + "\n";
        } else {
            text += "  Ende: "
                + (file.outcome.firstNotice ? NoticeText(*file.outcome.firstNotice)
                                            : std::string(ReasonText(StopReason::End)))
                + "\n";
        }
    }
    text += "\n" + SummaryText(tally, GameKind::File);
    if (settings.through) {
        // Every file ends at its end; the notices are counted apart from that.
        const auto counts = FirstNotices(files);
        text += "\n" + Line("Erste Mitteilung", "Dateien");
        text += Line(
            "  " + std::string(ReasonText(StopReason::Target)), GroupedInteger(static_cast<std::int64_t>(counts[0])));
        text += Line(
            "  " + std::string(ReasonText(StopReason::Limit)), GroupedInteger(static_cast<std::int64_t>(counts[1])));
        text += Line("  keine", GroupedInteger(static_cast<std::int64_t>(counts[2])));
    }
    return text;
}

std::string BacktestJson(const BacktestSettings& settings, const std::vector<FileResult>& files, const Tally& tally)
{
    std::string json = "{\n  \"command\": \"backtest\",\n";
    json += "  \"settings\": {" + GameSettingsJson(settings.game)
        + ", \"through\": " + (settings.through ? "true" : "false") + "},\n";
    json += "  \"files\": [";
    for (std::size_t i = 0; i < files.size(); ++i) {
        const FileResult& file = files[i];
        json += i == 0 ? "\n" : ",\n";
        json += "    {\"file\": " + JsonString(file.file) + ", \"coups\": " + JsonNumber(file.coups)
            + ", \"betting_coups\": " + JsonNumber(file.bettingCoups) + ", \"hits\": " + JsonNumber(file.hits)
            + ", \"final_balance\": " + JsonNumber(std::int64_t{file.finalBalance}) + ", \"stop\": \""
            + std::string(ReasonKey(file.outcome.stop)) + "\", \"first_notice\": ";
        if (const auto& notice = file.outcome.firstNotice) {
            json += "{\"reason\": \"" + std::string(ReasonKey(notice->reason)) + "\", \"coup\": "
                + JsonNumber(notice->coup) + ", \"balance\": " + JsonNumber(std::int64_t{notice->balance}) + "}";
        } else {
            json += "null";
        }
        json += "}";
    }
    json += "\n  ],\n";
    if (settings.through) {
        const auto counts = FirstNotices(files);
        json += "  \"first_notices\": {\"target\": " + JsonNumber(counts[0]) + ", \"limit\": " + JsonNumber(counts[1])
            + ", \"none\": " + JsonNumber(counts[2]) + "},\n";
    }
    return json + SummaryJson(tally, GameKind::File) + "}\n";
}

} // namespace sim
