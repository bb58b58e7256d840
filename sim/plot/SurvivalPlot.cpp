// How long games last, as the share of games still running after each number of coups.
#include "Canvas.h"
#include "Charts.h"

#include "base/GermanNumbers.h"

#include <algorithm>

namespace simcli {

void PaintSurvival(QPainter& painter, const QRectF& bounds, const sim::ExactResult& result)
{
    // Up to the length that 99.5 % of the games do not exceed, as the length chart.
    std::vector<QPointF> line;
    double ended = 0;
    for (std::size_t k = 0; k < result.coups.size(); ++k) {
        ended += result.coups[k];
        line.emplace_back(static_cast<double>(k), 100.0 * std::max(0.0, 1.0 - ended));
        if (ended >= 0.995) {
            break;
        }
    }
    const QColor colour(0x15, 0x65, 0xc0);
    const std::vector<LegendEntry> legend{
        {QStringLiteral("Anteil der Spiele, die nach n Coups noch laufen"), colour, Mark::Line}};
    const Layout layout = LayOut(bounds, LegendRows(legend, bounds.width() - 20));
    const double last = line.empty() ? 1.0 : std::max(1.0, line.back().x());
    const Plane plane(layout.plane, RoundScale(0, last, std::max(2, static_cast<int>(layout.plane.width() / 70)), true),
        RoundScale(0, 100, 6, false));
    DrawTitle(painter, layout.title,
        QStringLiteral("Noch laufende Spiele, exakt: im Mittel %1 Coups, Median %2")
            .arg(FromUtf8(sim::GermanDecimal(result.meanCoups, 1)), Units(result.medianCoups)));
    DrawAxes(painter, plane, QStringLiteral("n Coups (bis 99,5 % der Spiele beendet sind)"),
        QStringLiteral("noch laufend (%)"));
    DrawLine(painter, plane, line, QPen(colour, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    DrawLegend(painter, layout.legend, legend);
}

} // namespace simcli
