#include "report/Report.h"

#include "base/GermanNumbers.h"
#include "base/PrintableText.h"
#include "report/Json.h"
#include "report/ReportLines.h"

#include <array>
#include <cstdint>

namespace sim {

namespace {

// With `exact`, the exact figure follows each estimate.
std::string SummaryText(const Tally& tally, GameKind kind, const ExactResult* exact)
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
        if (exact != nullptr) {
            value = PadRight(value, 33) + "   exakt " + Share(exact->stopped[IndexOf(reason)]);
        }
        text += Line("  " + std::string(name), value);
    }
    text += "\n";
    if (const auto mean = tally.MeanCoups()) {
        std::string value = "Mittel " + GermanDecimal(*mean, 2);
        if (exact != nullptr) {
            value += " (exakt " + GermanDecimal(exact->meanCoups, 2) + ")";
        }
        value += ", Median " + GermanDecimal(*tally.MedianCoups(), 1);
        if (exact != nullptr) {
            value += " (exakt " + GroupedInteger(exact->medianCoups) + ")";
        }
        text += Line("Coups je Spiel", value);
    }
    if (const auto balance = tally.MeanFinalBalance()) {
        std::string value = GermanDecimal(*balance, 2) + " Stücke";
        if (exact != nullptr) {
            value += " (exakt " + GermanDecimal(exact->meanFinalBalance, 2) + " Stücke)";
        }
        text += Line("Endsaldo im Mittel", value);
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

std::string SummaryJson(const Tally& tally, GameKind kind, const ExactResult* exact)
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
            + ", \"share\": " + JsonNumber(share) + ", \"ci95\": " + JsonInterval(interval);
        if (exact != nullptr) {
            json += ", \"exact\": " + JsonNumber(std::optional<double>(exact->stopped[IndexOf(reason)]));
        }
        json += "}";
        separator = ",\n";
    }
    json += "\n  },\n";
    json += "  \"coups_per_game\": {\"mean\": " + JsonNumber(tally.MeanCoups())
        + ", \"median\": " + JsonNumber(tally.MedianCoups());
    if (exact != nullptr) {
        json += ", \"exact_mean\": " + JsonNumber(std::optional<double>(exact->meanCoups))
            + ", \"exact_median\": " + JsonNumber(exact->medianCoups);
    }
    json += "},\n";
    json += "  \"mean_final_balance\": " + JsonNumber(tally.MeanFinalBalance()) + ",\n";
    if (exact != nullptr) {
        json += "  \"exact_mean_final_balance\": " + JsonNumber(std::optional<double>(exact->meanFinalBalance)) + ",\n";
    }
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
        const auto& notice = file.firstNotice;
        ++counts[!notice ? 2 : notice->reason == StopReason::Target ? 0 : 1];
    }
    return counts;
}

std::string GameCounts(const std::array<std::uint64_t, StopReasonCount>& stopped)
{
    std::uint64_t games = 0;
    for (const std::uint64_t count : stopped) {
        games += count;
    }
    const auto count = [](std::uint64_t value) { return GroupedInteger(static_cast<std::int64_t>(value)); };
    return count(games) + (games == 1 ? " Spiel: " : " Spiele: ") + count(stopped[IndexOf(StopReason::Target)])
        + " mit Gewinnziel, " + count(stopped[IndexOf(StopReason::Limit)]) + " mit Verlustgrenze, "
        + count(stopped[IndexOf(StopReason::End)]) + " am Dateiende unvollendet";
}

std::string ComparisonText(const RestartComparison& comparison, const ExactResult* exact)
{
    std::string text = "\nVergleich mit der exakten Rechnung (beendete Spiele, ohne die unvollendeten)\n";
    if (exact == nullptr) {
        return text + "  für diese Einstellungen nicht berechenbar\n";
    }
    const double chance = exact->stopped[IndexOf(StopReason::Target)];
    std::string share = GroupedInteger(static_cast<std::int64_t>(comparison.Targets())) + " von "
        + GroupedInteger(static_cast<std::int64_t>(comparison.Finished()));
    if (const auto observed = comparison.TargetShare()) {
        share += " = " + Share(*observed);
    }
    text += Line("  Spiele mit Gewinnziel", share + ", exakt " + GermanPercent(chance, 4));
    if (const auto p = comparison.PValue(chance)) {
        text += Line("  p-Wert", GermanDecimal(*p, 4) + " (exakter Binomialtest, zweiseitig)");
    }
    std::string result = "keine beendeten Spiele";
    if (const auto mean = comparison.MeanResult()) {
        result = SignedGermanDecimal(*mean, 2) + " Stücke";
    }
    text += Line("  Ergebnis je Spiel", result + ", exakt " + SignedGermanDecimal(exact->meanResult, 2) + " Stücke");
    return text;
}

std::string ComparisonJson(const RestartComparison& comparison, const ExactResult* exact)
{
    if (exact == nullptr) {
        return "  \"exact_comparison\": null,\n";
    }
    const double chance = exact->stopped[IndexOf(StopReason::Target)];
    return "  \"exact_comparison\": {\"finished_games\": " + JsonNumber(comparison.Finished())
        + ", \"target_games\": " + JsonNumber(comparison.Targets())
        + ", \"target_share\": " + JsonNumber(comparison.TargetShare()) + ", \"exact_target_probability\": "
        + JsonNumber(std::optional<double>(exact->stopped[IndexOf(StopReason::Target)])) + ", \"p_value\": "
        + JsonNumber(comparison.PValue(chance)) + ", \"mean_result\": " + JsonNumber(comparison.MeanResult())
        + ", \"exact_mean_result\": " + JsonNumber(std::optional<double>(exact->meanResult)) + "},\n";
}

// The fields of a played game, or of a played file as a whole.
std::string GameFieldsJson(const PlayedGame& played)
{
    return "\"coups\": " + JsonNumber(played.coups) + ", \"betting_coups\": " + JsonNumber(played.bettingCoups)
        + ", \"hits\": " + JsonNumber(played.hits) + ", \"final_balance\": "
        + JsonNumber(std::int64_t{played.finalBalance}) + ", \"stop\": \"" + std::string(ReasonKey(played.stop)) + "\"";
}

// The list of a file's games, written out in blocks: it may hold millions.
void PlayedGamesJson(const std::vector<PlayedGame>& games, const ReportSink& write)
{
    constexpr std::size_t BlockSize = std::size_t{1} << 16U;
    std::string json = "[";
    for (std::size_t i = 0; i < games.size(); ++i) {
        const PlayedGame& played = games[i];
        json += i == 0 ? "\n" : ",\n";
        json += "      {\"first_coup\": " + JsonNumber(played.firstCoup) + ", " + GameFieldsJson(played) + "}";
        if (json.size() >= BlockSize) {
            write(json);
            json.clear();
        }
    }
    write(json + (games.empty() ? "]" : "\n    ]"));
}

} // namespace

std::string SimulateText(const SimulateOptions& options, const Tally& tally, const ExactResult* exact)
{
    std::string text = "Simulation mit " + GroupedInteger(static_cast<std::int64_t>(options.games))
        + (options.games == 1 ? " Spiel\n" : " Spielen\n");
    text += SettingsLine(options.game) + ",\n";
    text += "höchstens " + GroupedInteger(options.maxCoups) + " Coups je Spiel, Startwert "
        + std::to_string(options.seed) + " (xoshiro256**, Zahlen 0 bis 36 ohne Verzerrung)\n\n";
    return text + SummaryText(tally, GameKind::Simulated, exact);
}

std::string SimulateJson(const SimulateOptions& options, const Tally& tally, const ExactResult* exact)
{
    std::string json = "{\n  \"command\": \"simulate\",\n";
    json += "  \"settings\": {\"games\": " + JsonNumber(options.games)
        + ", \"max_coups\": " + JsonNumber(std::int64_t{options.maxCoups}) + ", " + GameSettingsJson(options.game)
        + ", \"seed\": " + JsonNumber(options.seed) + "},\n";
    json += "  \"generator\": \"xoshiro256** seeded by SplitMix64 from (seed, game index), 0..36 by Lemire's "
            "unbiased bounded method\",\n";
    return json + SummaryJson(tally, GameKind::Simulated, exact) + "}\n";
}

std::string BacktestText(const BacktestSettings& settings, const std::vector<FileResult>& files, const Tally& tally,
    const RestartComparison* restarts, const ExactResult* exact)
{
    std::string text = "Backtest mit " + GroupedInteger(static_cast<std::int64_t>(files.size()))
        + (files.size() == 1 ? " Datei\n" : " Dateien\n");
    text += SettingsLine(settings.game) + ",\n";
    text += settings.restart ? "nach jeder Mitteilung ein neues Spiel bis zum Dateiende\n\n"
        : settings.through   ? "jede Datei ganz gespielt\n\n"
                             : "jede Datei bis zur ersten Mitteilung gespielt\n\n";
    for (const FileResult& file : files) {
        text += PrintableText(file.file, file.file.size()) + "\n";
        text += "  " + GroupedInteger(file.played.coups) + " Coups, " + GroupedInteger(file.played.bettingCoups)
            + " Wettcoups, " + GroupedInteger(file.played.hits) + " Treffer, Endsaldo "
            + Units(file.played.finalBalance) + "\n";
        if (settings.restart) {
            text += "  " + GameCounts(file.games) + "\n";
        } else if (settings.through) {
            text += "  erste Mitteilung: " + (file.firstNotice ? NoticeText(*file.firstNotice) : std::string("keine"))
                + "\n";
        } else {
            text += "  Ende: "
                + (file.firstNotice ? NoticeText(*file.firstNotice) : std::string(ReasonText(StopReason::End))) + "\n";
            if (file.unplayed > 0) {
                text += "  " + GroupedInteger(file.unplayed) + (file.unplayed == 1 ? " Zahl" : " Zahlen")
                    + " danach ungespielt (--restart spielt nach jeder Mitteilung ein neues Spiel, --through das "
                      "Spiel weiter)\n";
            }
        }
    }
    text += "\n" + SummaryText(tally, GameKind::File, nullptr);
    if (restarts != nullptr) {
        text += ComparisonText(*restarts, exact);
    }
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

void BacktestJson(const BacktestSettings& settings, const std::vector<FileResult>& files, const Tally& tally,
    const RestartComparison* restarts, const ExactResult* exact, const ReportSink& write)
{
    std::string json = "{\n  \"command\": \"backtest\",\n";
    json += "  \"settings\": {" + GameSettingsJson(settings.game) + ", \"through\": "
        + (settings.through ? "true" : "false") + ", \"restart\": " + (settings.restart ? "true" : "false") + "},\n";
    json += "  \"files\": [";
    for (std::size_t i = 0; i < files.size(); ++i) {
        const FileResult& file = files[i];
        json += i == 0 ? "\n" : ",\n";
        json += "    {\"file\": " + JsonString(file.file) + ", " + GameFieldsJson(file.played)
            + ", \"unplayed\": " + JsonNumber(file.unplayed) + ", \"first_notice\": ";
        if (const auto& notice = file.firstNotice) {
            json += "{\"reason\": \"" + std::string(ReasonKey(notice->reason)) + "\", \"coup\": "
                + JsonNumber(notice->coup) + ", \"balance\": " + JsonNumber(std::int64_t{notice->balance}) + "}";
        } else {
            json += "null";
        }
        if (settings.restart) {
            json += ", \"games\": ";
            write(json);
            json.clear();
            PlayedGamesJson(file.listed, write);
        }
        json += "}";
    }
    json += "\n  ],\n";
    if (settings.through) {
        const auto counts = FirstNotices(files);
        json += "  \"first_notices\": {\"target\": " + JsonNumber(counts[0]) + ", \"limit\": " + JsonNumber(counts[1])
            + ", \"none\": " + JsonNumber(counts[2]) + "},\n";
    }
    if (restarts != nullptr) {
        json += ComparisonJson(*restarts, exact);
    }
    write(json + SummaryJson(tally, GameKind::File, nullptr) + "}\n");
}

std::string BacktestJson(const BacktestSettings& settings, const std::vector<FileResult>& files, const Tally& tally,
    const RestartComparison* restarts, const ExactResult* exact)
{
    std::string json;
    BacktestJson(settings, files, tally, restarts, exact, [&json](std::string_view piece) { json += piece; });
    return json;
}

} // namespace sim
