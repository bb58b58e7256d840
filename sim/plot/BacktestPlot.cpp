// The balance over the coups of each played file, with the two levels and the first
// notice of each file.
#include "Canvas.h"
#include "Charts.h"
#include "StopColours.h"

#include "base/PrintableText.h"

#include <algorithm>
#include <array>

namespace simcli {

namespace {

// The files' lines: neither green nor red, which the levels use.
const std::array<QColor, 6> LineColours{QColor(0x15, 0x65, 0xc0), QColor(0xef, 0x6c, 0x00), QColor(0x6a, 0x1b, 0x9a),
    QColor(0x00, 0x83, 0x8f), QColor(0x8d, 0x6e, 0x63), QColor(0xad, 0x14, 0x57)};

} // namespace

void PaintBalanceLines(QPainter& painter, const QRectF& bounds, const QString& title, const sim::GameSettings& game,
    const std::vector<BalanceLine>& lines)
{
    const auto targetLevel = std::int64_t{game.start} + game.target;
    const auto lossLevel = std::int64_t{game.start} - game.limit;
    std::int64_t lastCoup = 1;
    auto low = static_cast<double>(std::min(lossLevel, targetLevel));
    auto high = static_cast<double>(std::max(lossLevel, targetLevel));
    std::vector<LegendEntry> legend;
    std::vector<std::vector<QPointF>> tracks;
    std::vector<QPointF> notices;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const BalanceLine& line = lines[i];
        std::vector<QPointF>& track = tracks.emplace_back();
        for (const auto& [coup, balance] : line.points) {
            track.emplace_back(static_cast<double>(coup), balance);
            lastCoup = std::max(lastCoup, coup);
            low = std::min(low, static_cast<double>(balance));
            high = std::max(high, static_cast<double>(balance));
        }
        if (line.firstNotice) {
            notices.emplace_back(static_cast<double>(line.firstNotice->coup), line.firstNotice->balance);
        }
        if (!line.file.empty()) {
            legend.push_back(
                {FromUtf8(sim::PrintableText(line.file, 60)), LineColours[i % LineColours.size()], Mark::Line});
        }
    }
    const QColor targetColour = StopColour(sim::StopReason::Target);
    const QColor lossColour = StopColour(sim::StopReason::Limit);
    legend.push_back(
        {QStringLiteral("Gewinnziel: Saldo über %1").arg(Units(targetLevel)), targetColour, Mark::DashedLine});
    legend.push_back(
        {QStringLiteral("Verlustgrenze: Saldo unter %1").arg(Units(lossLevel)), lossColour, Mark::DashedLine});
    if (!notices.empty()) {
        legend.push_back({QStringLiteral("erste Mitteilung"), CurrentChartStyle().ink, Mark::Dot});
    }

    const Layout layout = LayOut(bounds, LegendRows(legend, bounds.width() - 20));
    const double margin = std::max(5.0, (high - low) * 0.05);
    const Plane plane(layout.plane,
        RoundScale(0, static_cast<double>(lastCoup), std::max(2, static_cast<int>(layout.plane.width() / 70)), true),
        RoundScale(low - margin, high + margin, 7, true));
    DrawTitle(painter, layout.title, title);
    DrawAxes(painter, plane, QStringLiteral("Coup"), QStringLiteral("Saldo (Stücke)"));
    DrawLevel(painter, plane, static_cast<double>(targetLevel), QPen(targetColour, 2, Qt::DashLine));
    DrawLevel(painter, plane, static_cast<double>(lossLevel), QPen(lossColour, 2, Qt::DashLine));
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        DrawLine(painter, plane, tracks[i],
            QPen(LineColours[i % LineColours.size()], 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
    DrawDots(painter, plane, notices, CurrentChartStyle().ink);
    DrawLegend(painter, layout.legend, legend);
}

std::string DrawBacktest(ChartFormat format, const sim::GameSettings& game, const std::vector<BalanceLine>& lines)
{
    const QString title
        = QStringLiteral("Saldo über die Coups (Anfangssaldo %1, Gewinnvorgabe %2, maximaler Verlust %3)")
              .arg(Units(game.start), Units(game.target), Units(game.limit));
    const QSize size(800, 500);
    return DrawPicture(format, size, title,
        [&](QPainter& painter) { PaintBalanceLines(painter, QRectF(QPointF(0, 0), size), title, game, lines); });
}

} // namespace simcli
