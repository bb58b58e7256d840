// The final balances of the simulated games, stacked by how each game ended.
#include "BalanceBars.h"
#include "Canvas.h"
#include "Charts.h"

#include "base/GermanNumbers.h"

#include <algorithm>
#include <limits>

namespace simcli {

std::string DrawSimulation(ChartFormat format, const sim::SimulateOptions& options, const sim::Tally& tally)
{
    constexpr std::int64_t MostClasses = 20;
    std::vector<sim::StopReason> reasons;
    for (const auto& names : sim::StopReasons) {
        if (sim::CanEnd(sim::GameKind::Simulated, names.reason)) {
            reasons.push_back(names.reason);
        }
    }
    std::int64_t lowest = std::numeric_limits<std::int64_t>::max();
    std::int64_t highest = std::numeric_limits<std::int64_t>::min();
    for (const sim::StopReason reason : reasons) {
        for (const auto& [balance, count] : tally.FinalBalances(reason).Values()) {
            lowest = std::min(lowest, balance);
            highest = std::max(highest, balance);
        }
    }
    const BalanceClasses classes = ClassesFor(lowest, highest, MostClasses);
    const auto games = static_cast<double>(tally.Games());
    std::vector<ReasonBars> bars;
    for (const sim::StopReason reason : reasons) {
        const double share = games == 0 ? 0.0 : static_cast<double>(tally.Stopped(reason)) / games;
        ReasonBars bar{reason,
            FromUtf8(std::string(sim::ReasonText(reason)) + " (" + sim::GermanPercent(share, 1) + ")"),
            std::vector<double>(static_cast<std::size_t>(classes.count))};
        for (const auto& [balance, count] : tally.FinalBalances(reason).Values()) {
            bar.percent[static_cast<std::size_t>((balance - classes.lowest) / classes.width)]
                += 100.0 * static_cast<double>(count) / games;
        }
        bars.push_back(std::move(bar));
    }
    const QString title
        = QStringLiteral("Endsaldo nach %1 Spielen (Anfangssaldo %2, Gewinnvorgabe %3, maximaler Verlust %4)")
              .arg(AmountText(static_cast<std::int64_t>(tally.Games())), AmountText(options.game.start),
                  AmountText(options.game.target), AmountText(options.game.limit));
    const QSize size(800, 500);
    return DrawPicture(format, size, title, [&](QPainter& painter) {
        DrawBalanceBars(
            painter, QRectF(QPointF(0, 0), size), title, classes, bars, QStringLiteral("Anteil der Spiele (%)"));
    });
}

} // namespace simcli
