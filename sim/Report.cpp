#include "Report.h"

#include "Text.h"

#include <array>
#include <cstdint>

namespace sim {

namespace {

constexpr std::array<StopReason, 3> SimulateReasons{StopReason::Target, StopReason::Limit, StopReason::Cap};
constexpr std::array<StopReason, 3> BacktestReasons{StopReason::Target, StopReason::Limit, StopReason::End};
constexpr std::size_t LabelWidth = 30;

std::size_t Characters(std::string_view text)
{
    std::size_t count = 0;
    for (const char byte : text) {
        count += (static_cast<unsigned char>(byte) & 0xC0U) != 0x80U ? 1 : 0;
    }
    return count;
}

std::string PadRight(std::string_view text, std::size_t width)
{
    std::string padded(text);
    for (std::size_t n = Characters(text); n < width; ++n) {
        padded.push_back(' ');
    }
    return padded;
}

std::string PadLeft(std::string_view text, std::size_t width)
{
    std::string padded;
    for (std::size_t n = Characters(text); n < width; ++n) {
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

template <std::size_t N> std::string SummaryText(const Tally& tally, const std::array<StopReason, N>& reasons)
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
    for (const StopReason reason : reasons) {
        std::string value = PadLeft(GermanPercent(0.0, 2), 8);
        if (tally.Games() != 0) {
            const Interval interval = WilsonInterval(tally.Stopped(reason), tally.Games());
            const double share = static_cast<double>(tally.Stopped(reason)) / static_cast<double>(tally.Games());
            value = PadLeft(Share(share), 8) + "   " + PadLeft(Share(interval.low), 8) + " bis " + Share(interval.high);
        }
        text += Line("  " + std::string(ReasonText(reason)), value);
    }
    text += "\n";
    if (const auto mean = tally.MeanCoups()) {
        text += Line("Coups je Spiel",
            "Mittel " + GermanDecimal(*mean, 2) + ", Median " + GermanDecimal(*tally.MedianCoups(), 1));
    }
    if (const auto balance = tally.MeanFinalBalance()) {
        text += Line("Endsaldo im Mittel", GermanDecimal(*balance, 2) + " Stücke");
    }
    std::string cost = "keine Wettcoups";
    if (const auto result = tally.ResultPerBettingCoup()) {
        cost = GermanDecimal(*result, 4) + " Stücke";
        if (const auto interval = tally.ResultPerBettingCoupInterval()) {
            cost += " (95 %-Intervall " + GermanDecimal(interval->low, 4) + " bis " + GermanDecimal(interval->high, 4)
                + ")";
        }
    }
    text += Line("Kosten je Wettcoup", cost);
    text += Line("", "exakt -7/37 = " + GermanDecimal(ExactResultPerBettingCoup, 4) + " Stücke");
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

template <std::size_t N> std::string SummaryJson(const Tally& tally, const std::array<StopReason, N>& reasons)
{
    std::string json;
    json += "  \"games\": " + JsonNumber(tally.Games()) + ",\n";
    json += "  \"coups\": " + JsonNumber(tally.Coups()) + ",\n";
    json += "  \"betting_coups\": " + JsonNumber(tally.BettingCoups()) + ",\n";
    json += "  \"hits\": " + JsonNumber(tally.Hits()) + ",\n";
    json += "  \"hit_rate\": " + JsonNumber(tally.HitRate()) + ",\n";
    json += "  \"stopped\": {\n";
    for (std::size_t i = 0; i < reasons.size(); ++i) {
        const std::uint64_t stopped = tally.Stopped(reasons[i]);
        std::optional<double> share;
        std::optional<Interval> interval;
        if (tally.Games() != 0) {
            share = static_cast<double>(stopped) / static_cast<double>(tally.Games());
            interval = WilsonInterval(stopped, tally.Games());
        }
        json += "    \"" + std::string(ReasonKey(reasons[i])) + "\": {\"games\": " + JsonNumber(stopped)
            + ", \"share\": " + JsonNumber(share) + ", \"ci95\": " + JsonInterval(interval) + "}"
            + (i + 1 < reasons.size() ? ",\n" : "\n");
    }
    json += "  },\n";
    json += "  \"coups_per_game\": {\"mean\": " + JsonNumber(tally.MeanCoups())
        + ", \"median\": " + JsonNumber(tally.MedianCoups()) + "},\n";
    json += "  \"mean_final_balance\": " + JsonNumber(tally.MeanFinalBalance()) + ",\n";
    json += "  \"cost_per_betting_coup\": {\"mean\": " + JsonNumber(tally.ResultPerBettingCoup())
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

} // namespace

std::string_view ReasonKey(StopReason reason)
{
    switch (reason) {
    case StopReason::Target:
        return "target";
    case StopReason::Limit:
        return "limit";
    case StopReason::Cap:
        return "cap";
    case StopReason::End:
        break;
    }
    return "end";
}

std::string_view ReasonText(StopReason reason)
{
    switch (reason) {
    case StopReason::Target:
        return "Gewinnziel erreicht";
    case StopReason::Limit:
        return "Verlustgrenze erreicht";
    case StopReason::Cap:
        return "Coup-Grenze erreicht";
    case StopReason::End:
        break;
    }
    return "Dateiende ohne Mitteilung";
}

std::string SimulateText(const SimulateOptions& options, const Tally& tally)
{
    std::string text = "Simulation mit " + GroupedInteger(static_cast<std::int64_t>(options.games))
        + (options.games == 1 ? " Spiel\n" : " Spielen\n");
    text += SettingsLine(options.game) + ",\n";
    text += "höchstens " + GroupedInteger(options.maxCoups) + " Coups je Spiel, Startwert "
        + std::to_string(options.seed) + " (xoshiro256**, Zahlen 0 bis 36 ohne Verzerrung)\n\n";
    return text + SummaryText(tally, SimulateReasons);
}

std::string SimulateJson(const SimulateOptions& options, const Tally& tally)
{
    std::string json = "{\n  \"command\": \"simulate\",\n";
    json += "  \"settings\": {\"games\": " + JsonNumber(options.games)
        + ", \"max_coups\": " + JsonNumber(std::int64_t{options.maxCoups}) + ", " + GameSettingsJson(options.game)
        + ", \"seed\": " + JsonNumber(options.seed) + "},\n";
    json += "  \"generator\": \"xoshiro256** seeded by SplitMix64 from (seed, game index), 0..36 by Lemire's "
            "unbiased bounded method\",\n";
    return json + SummaryJson(tally, SimulateReasons) + "}\n";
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
    return text + "\n" + SummaryText(tally, BacktestReasons);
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
    return json + SummaryJson(tally, BacktestReasons) + "}\n";
}

} // namespace sim
