// The exact distributions of one game: where the balance ends (by how the game ends),
// above how long the game lasts.
#include "BalanceBars.h"
#include "Canvas.h"
#include "Charts.h"

#include "base/GermanNumbers.h"

#include <algorithm>

namespace simcli {

namespace {

constexpr double Width = 800;
constexpr double PanelHeight = 450;

// The reason a game ending with `balance` stopped for: beyond a level, or the cap.
sim::StopReason ReasonOf(const sim::GameSettings& game, std::int64_t balance)
{
    if (balance > std::int64_t{game.start} + game.target) {
        return sim::StopReason::Target;
    }
    if (balance < std::int64_t{game.start} - game.limit) {
        return sim::StopReason::Limit;
    }
    return sim::StopReason::Cap;
}

} // namespace

void PaintExactBalances(
    QPainter& painter, const QRectF& bounds, const sim::ExactOptions& options, const sim::ExactResult& result)
{
    constexpr std::int64_t MostClasses = 14;
    std::int64_t first = -1;
    std::int64_t last = -1;
    for (std::size_t i = 0; i < result.finalBalances.size(); ++i) {
        if (result.finalBalances[i] > 0) {
            first = first < 0 ? static_cast<std::int64_t>(i) : first;
            last = static_cast<std::int64_t>(i);
        }
    }
    const BalanceClasses classes = first < 0
        ? BalanceClasses{}
        : ClassesFor(result.lowestBalance + first, result.lowestBalance + last, MostClasses);
    std::vector<ReasonBars> bars;
    for (const sim::StopReason reason : {sim::StopReason::Target, sim::StopReason::Limit, sim::StopReason::Cap}) {
        if (reason == sim::StopReason::Cap && !options.maxCoups) {
            continue;
        }
        bars.push_back({reason,
            FromUtf8(std::string(sim::ReasonText(reason)) + " ("
                + sim::GermanPercent(result.stopped[sim::IndexOf(reason)], 2) + ")"),
            std::vector<double>(static_cast<std::size_t>(classes.count))});
    }
    for (std::size_t i = 0; i < result.finalBalances.size(); ++i) {
        const std::int64_t balance = result.lowestBalance + static_cast<std::int64_t>(i);
        if (result.finalBalances[i] > 0) {
            const sim::StopReason reason = ReasonOf(options.game, balance);
            const auto bar = std::find_if(bars.begin(), bars.end(), [&](const auto& b) { return b.reason == reason; });
            if (bar != bars.end()) {
                bar->percent[static_cast<std::size_t>((balance - classes.lowest) / classes.width)]
                    += 100.0 * result.finalBalances[i];
            }
        }
    }
    const QString title
        = QStringLiteral("Endsaldo, exakt (Anfangssaldo %1, Gewinnvorgabe %2, maximaler Verlust %3%4)")
              .arg(Units(options.game.start), Units(options.game.target), Units(options.game.limit),
                  options.maxCoups ? QStringLiteral(", höchstens %1 Coups").arg(Units(*options.maxCoups)) : QString());
    DrawBalanceBars(painter, bounds, title, classes, bars, QStringLiteral("Wahrscheinlichkeit (%)"));
}

namespace {

void DrawLengths(QPainter& painter, const QRectF& bounds, const sim::ExactResult& result)
{
    // Up to the length that 99.5 % of the games do not exceed: the long tail is flat.
    std::size_t shown = result.coups.size();
    double sum = 0;
    for (std::size_t k = 0; k < result.coups.size(); ++k) {
        sum += result.coups[k];
        if (sum >= 0.995) {
            shown = k + 1;
            break;
        }
    }
    std::vector<QPointF> line;
    double highest = 0;
    for (std::size_t k = 0; k < shown; ++k) {
        line.emplace_back(static_cast<double>(k), 100.0 * result.coups[k]);
        highest = std::max(highest, 100.0 * result.coups[k]);
    }
    const QColor colour(0x15, 0x65, 0xc0);
    const std::vector<LegendEntry> legend{
        {QStringLiteral("Wahrscheinlichkeit, dass ein Spiel genau so viele Coups dauert"), colour, Mark::Line}};
    const Layout layout = LayOut(bounds, 1);
    const Plane plane(layout.plane,
        RoundScale(0, static_cast<double>(std::max<std::size_t>(shown, 2) - 1),
            std::max(2, static_cast<int>(layout.plane.width() / 70)), true),
        RoundScale(0, std::max(highest * 1.05, 0.1), 7, false));
    DrawTitle(painter, layout.title,
        QStringLiteral("Länge eines Spiels, exakt: im Mittel %1 Coups, Median %2")
            .arg(FromUtf8(sim::GermanDecimal(result.meanCoups, 1)), Units(result.medianCoups)));
    DrawAxes(painter, plane, QStringLiteral("Coups bis zum Spielende (99,5 % der Spiele)"),
        QStringLiteral("Wahrscheinlichkeit (%)"));
    DrawLine(painter, plane, line, QPen(colour, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    DrawLegend(painter, layout.legend, legend);
}

} // namespace

std::string DrawExact(ChartFormat format, const sim::ExactOptions& options, const sim::ExactResult& result)
{
    const QSize size(static_cast<int>(Width), static_cast<int>(2 * PanelHeight));
    return DrawPicture(format, size, QStringLiteral("Endsaldo und Länge eines Spiels, exakt"), [&](QPainter& painter) {
        PaintExactBalances(painter, QRectF(0, 0, Width, PanelHeight), options, result);
        DrawLengths(painter, QRectF(0, PanelHeight, Width, PanelHeight), result);
    });
}

} // namespace simcli
