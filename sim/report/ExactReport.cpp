#include "report/ExactReport.h"

#include "base/GermanNumbers.h"
#include "report/Json.h"
#include "report/ReportLines.h"
#include "stats/Statistics.h"

#include <array>
#include <optional>

namespace sim {

namespace {

// Balances whose probability is at least this are listed one by one in the text.
constexpr double ListedBalance = 0.00005;

std::string CapText(const std::optional<std::int32_t>& maxCoups)
{
    return maxCoups ? "höchstens " + GroupedInteger(*maxCoups) + " Coups je Spiel" : std::string("ohne Coup-Grenze");
}

// The least k with P(coups <= k) >= share.
std::size_t Quantile(const std::vector<double>& distribution, double share)
{
    double sum = 0;
    for (std::size_t k = 0; k < distribution.size(); ++k) {
        sum += distribution[k];
        if (sum >= share) {
            return k;
        }
    }
    return distribution.empty() ? 0 : distribution.size() - 1;
}

std::string OptionalInteger(const std::optional<std::int64_t>& value)
{
    return value ? JsonNumber(*value) : std::string("null");
}

std::string GameSettingsJson(const GameSettings& game, const std::optional<std::int32_t>& maxCoups)
{
    return "\"max_coups\": " + (maxCoups ? JsonNumber(std::int64_t{*maxCoups}) : std::string("null")) + ", \"start\": "
        + JsonNumber(std::int64_t{game.start}) + ", \"target\": " + JsonNumber(std::int64_t{game.target})
        + ", \"limit\": " + JsonNumber(std::int64_t{game.limit});
}

constexpr std::array<StopReason, 3> ExactReasons{StopReason::Target, StopReason::Limit, StopReason::Cap};

} // namespace

ExactFigureTexts ExactFigures(const ExactOptions& options, const ExactResult& result)
{
    ExactFigureTexts figures;
    figures.targetChance = GermanPercent(result.stopped[IndexOf(StopReason::Target)], 7);
    figures.limitChance = GermanPercent(result.stopped[IndexOf(StopReason::Limit)], 7);
    if (options.maxCoups) {
        figures.capChance = GermanPercent(result.stopped[IndexOf(StopReason::Cap)], 7);
    }
    figures.meanCoups = GermanDecimal(result.meanCoups, 2);
    figures.medianCoups = GroupedInteger(result.medianCoups);
    figures.end90 = GroupedInteger(static_cast<std::int64_t>(Quantile(result.coups, 0.9)));
    figures.end99 = GroupedInteger(static_cast<std::int64_t>(Quantile(result.coups, 0.99)));
    figures.meanBettingCoups = GermanDecimal(result.meanBettingCoups, 2);
    if (result.medianBettingCoups) {
        figures.medianBettingCoups = GroupedInteger(*result.medianBettingCoups);
    }
    figures.meanFinalBalance = GermanDecimal(result.meanFinalBalance, 2);
    figures.meanResult = SignedGermanDecimal(result.meanResult, 2);
    figures.resultPerBettingCoup = SignedGermanDecimal(ExactResultPerBettingCoup, 4);
    return figures;
}

std::string ExactText(const ExactOptions& options, const ExactResult& result)
{
    const ExactFigureTexts figures = ExactFigures(options, result);
    std::string text = "Exakte Rechnung\n" + SettingsLine(options.game) + ",\n" + CapText(options.maxCoups)
        + " (Zahlen 0 bis " + std::to_string(PlayerWheel - 1) + " gleichverteilt und unabhängig)\n\n";
    text += Line("Spielende", "Wahrscheinlichkeit");
    for (const StopReason reason : ExactReasons) {
        if (reason == StopReason::Cap && !options.maxCoups) {
            continue;
        }
        const std::string& chance = reason == StopReason::Target ? figures.targetChance
            : reason == StopReason::Limit                        ? figures.limitChance
                                                                 : figures.capChance;
        text += Line("  " + std::string(ReasonText(reason)), PadLeft(chance, 13));
    }
    if (!options.maxCoups) {
        text += Line("Genauigkeit",
            "Spiele verfolgt, bis weniger als 10^-12 offen blieb (offen: " + GermanScientific(result.undecided, 1)
                + ")");
    }
    text += "\n";
    text += Line("Coups je Spiel",
        "Mittel " + figures.meanCoups + ", Median " + figures.medianCoups + "; 90 % der Spiele enden nach höchstens "
            + figures.end90 + ", 99 % nach höchstens " + figures.end99 + " Coups");
    std::string betting = "Mittel " + figures.meanBettingCoups;
    if (!figures.medianBettingCoups.empty()) {
        betting += ", Median " + figures.medianBettingCoups;
    }
    text += Line("Wettcoups je Spiel", betting);
    text += Line("Endsaldo im Mittel", figures.meanFinalBalance + " Stücke");
    text += Line("Ergebnis je Spiel", figures.meanResult + " Stücke");
    text += Line("Ergebnis je Wettcoup", "-7/37 = " + figures.resultPerBettingCoup + " Stücke");

    text += "\n" + Line("Endsaldo", "Wahrscheinlichkeit");
    double others = 0;
    for (std::size_t i = 0; i < result.finalBalances.size(); ++i) {
        const double p = result.finalBalances[i];
        if (p < ListedBalance) {
            others += p;
            continue;
        }
        text += Line("  " + Units(result.lowestBalance + static_cast<std::int64_t>(i)), PadLeft(Share(p), 8));
    }
    if (others > 0) {
        text += Line("  übrige Endsalden", PadLeft(Share(others), 8) + " zusammen");
    }
    return text;
}

std::string ExactJson(const ExactOptions& options, const ExactResult& result)
{
    std::string json = "{\n  \"command\": \"exact\",\n";
    json += "  \"settings\": {" + GameSettingsJson(options.game, options.maxCoups) + "},\n";
    json += "  \"model\": \"numbers 0.." + std::to_string(PlayerWheel - 1)
        + " independent and uniform; Markov chain on the bet rule's state and the balance\",\n";
    json += "  \"stopped\": {";
    const char* separator = "";
    for (const StopReason reason : ExactReasons) {
        json += separator;
        json += "\"" + std::string(ReasonKey(reason))
            + "\": " + JsonNumber(std::optional<double>(result.stopped[IndexOf(reason)]));
        separator = ", ";
    }
    json += "},\n";
    json += "  \"undecided\": " + JsonNumber(std::optional<double>(result.undecided)) + ",\n";
    json += "  \"tolerance\": "
        + (options.maxCoups ? std::string("null") : JsonNumber(std::optional<double>(options.tolerance))) + ",\n";
    json += "  \"coups_per_game\": {\"mean\": " + JsonNumber(std::optional<double>(result.meanCoups))
        + ", \"median\": " + JsonNumber(result.medianCoups) + "},\n";
    json += "  \"betting_coups_per_game\": {\"mean\": " + JsonNumber(std::optional<double>(result.meanBettingCoups))
        + ", \"median\": " + OptionalInteger(result.medianBettingCoups) + "},\n";
    json += "  \"mean_final_balance\": " + JsonNumber(std::optional<double>(result.meanFinalBalance)) + ",\n";
    json += "  \"mean_result\": " + JsonNumber(std::optional<double>(result.meanResult)) + ",\n";
    json += "  \"result_per_betting_coup\": {\"exact\": " + JsonNumber(std::optional<double>(ExactResultPerBettingCoup))
        + "},\n";
    // [balance, probability] for every balance a game can end with.
    json += "  \"final_balances\": [";
    separator = "";
    for (std::size_t i = 0; i < result.finalBalances.size(); ++i) {
        if (result.finalBalances[i] == 0) {
            continue;
        }
        json += separator;
        json += "[" + JsonNumber(result.lowestBalance + static_cast<std::int64_t>(i)) + ", "
            + JsonNumber(std::optional<double>(result.finalBalances[i])) + "]";
        separator = ", ";
    }
    json += "],\n";
    // coups[k]: the probability that a game lasts exactly k coups.
    json += "  \"coups\": [";
    separator = "";
    for (const double p : result.coups) {
        json += separator + JsonNumber(std::optional<double>(p));
        separator = ", ";
    }
    return json + "]\n}\n";
}

std::string SweepText(const SweepOptions& options, const std::vector<SweepPoint>& points)
{
    const auto range = [](const GridRange& grid) {
        return GroupedInteger(grid.first) + " bis " + GroupedInteger(grid.last) + " in Schritten von "
            + GroupedInteger(grid.step);
    };
    std::string text = "Exakte Rechnung für " + GroupedInteger(static_cast<std::int64_t>(points.size()))
        + (points.size() == 1 ? " Paar\n" : " Paare\n");
    text += "Anfangssaldo " + Units(options.start) + ", Gewinnvorgabe " + range(options.targets)
        + ",\nmaximaler Verlust " + range(options.limits) + ", " + CapText(options.maxCoups) + "\n\n";
    const bool capped = options.maxCoups.has_value();
    text += "Gewinnvorgabe  max. Verlust  Gewinnziel  Verlustgrenze" + std::string(capped ? "  Coup-Grenze" : "")
        + "  Ergebnis je Spiel  Coups je Spiel\n";
    for (const SweepPoint& point : points) {
        text += PadLeft(GroupedInteger(point.target), 13) + "  " + PadLeft(GroupedInteger(point.limit), 12) + "  "
            + PadLeft(Share(point.targetChance), 10) + "  " + PadLeft(Share(point.limitChance), 13);
        if (capped) {
            text += "  " + PadLeft(Share(point.capChance), 11);
        }
        text += "  " + PadLeft(SignedGermanDecimal(point.expectedResult, 2), 17) + "  "
            + PadLeft(GermanDecimal(point.expectedCoups, 2), 14) + "\n";
    }
    return text;
}

std::string SweepJson(const SweepOptions& options, const std::vector<SweepPoint>& points)
{
    const auto range = [](const GridRange& grid) {
        return "{\"first\": " + JsonNumber(std::int64_t{grid.first}) + ", \"last\": "
            + JsonNumber(std::int64_t{grid.last}) + ", \"step\": " + JsonNumber(std::int64_t{grid.step}) + "}";
    };
    std::string json = "{\n  \"command\": \"sweep\",\n";
    json += "  \"settings\": {\"targets\": " + range(options.targets) + ", \"limits\": " + range(options.limits)
        + ", \"start\": " + JsonNumber(std::int64_t{options.start}) + ", \"max_coups\": "
        + (options.maxCoups ? JsonNumber(std::int64_t{*options.maxCoups}) : std::string("null")) + "},\n";
    json += "  \"points\": [";
    const char* separator = "\n";
    for (const SweepPoint& point : points) {
        json += separator;
        json += "    {\"target\": " + JsonNumber(std::int64_t{point.target})
            + ", \"limit\": " + JsonNumber(std::int64_t{point.limit})
            + ", \"target_chance\": " + JsonNumber(std::optional<double>(point.targetChance))
            + ", \"limit_chance\": " + JsonNumber(std::optional<double>(point.limitChance))
            + ", \"cap_chance\": " + JsonNumber(std::optional<double>(point.capChance))
            + ", \"expected_result\": " + JsonNumber(std::optional<double>(point.expectedResult))
            + ", \"expected_coups\": " + JsonNumber(std::optional<double>(point.expectedCoups))
            + ", \"expected_betting_coups\": " + JsonNumber(std::optional<double>(point.expectedBettingCoups)) + "}";
        separator = ",\n";
    }
    return json + (points.empty() ? "]\n}\n" : "\n  ]\n}\n");
}

std::string SweepCsv(const std::vector<SweepPoint>& points)
{
    std::string csv
        = "target,limit,target_chance,limit_chance,cap_chance,expected_result,expected_coups,expected_betting_coups\n";
    for (const SweepPoint& point : points) {
        csv += JsonNumber(std::int64_t{point.target}) + "," + JsonNumber(std::int64_t{point.limit});
        for (const double value : {point.targetChance, point.limitChance, point.capChance, point.expectedResult,
                 point.expectedCoups, point.expectedBettingCoups}) {
            csv += "," + JsonNumber(std::optional<double>(value));
        }
        csv += "\n";
    }
    return csv;
}

} // namespace sim
