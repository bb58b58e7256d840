#include "BalanceBars.h"

#include "Canvas.h"
#include "StopColours.h"

#include <algorithm>

namespace simcli {

BalanceClasses ClassesFor(std::int64_t lowest, std::int64_t highest, std::int64_t most)
{
    BalanceClasses classes;
    if (highest < lowest) {
        return classes;
    }
    classes.lowest = lowest;
    classes.width = std::max<std::int64_t>(1, (highest - lowest + most) / most);
    classes.count = (highest - lowest) / classes.width + 1;
    return classes;
}

void DrawBalanceBars(QPainter& painter, const QRectF& bounds, const QString& title, const BalanceClasses& classes,
    const std::vector<ReasonBars>& reasons, const QString& shareTitle)
{
    std::vector<LegendEntry> legend;
    std::vector<QColor> colours;
    for (const ReasonBars& reason : reasons) {
        legend.push_back({reason.legend, StopColour(reason.reason), Mark::Box});
        colours.push_back(StopColour(reason.reason));
    }
    const Layout layout = LayOut(bounds, LegendRows(legend, bounds.width() - 20));

    // A class of whole balances b, b+1, ... b+width-1 covers b - 1/2 to b+width - 1/2, so a
    // class of one balance stands centred on its value.
    std::vector<Bar> bars;
    double highest = 0;
    for (std::int64_t index = 0; index < classes.count; ++index) {
        const auto from = static_cast<double>(classes.lowest + index * classes.width) - 0.5;
        Bar bar{from, from + static_cast<double>(classes.width), {}};
        double sum = 0;
        for (const ReasonBars& reason : reasons) {
            const double value = reason.percent[static_cast<std::size_t>(index)];
            bar.layers.push_back(value);
            sum += value;
        }
        highest = std::max(highest, sum);
        bars.push_back(std::move(bar));
    }
    const double left = classes.count > 0 ? bars.front().from : -0.5;
    const double right = classes.count > 0 ? bars.back().to : 0.5;
    const int acrossTicks = std::max(2, static_cast<int>(layout.plane.width() / 70));
    const Plane plane(
        layout.plane, RoundScale(left, right, acrossTicks, true), RoundScale(0, std::max(highest, 1.0), 7, false));

    DrawTitle(painter, layout.title, title);
    DrawAxes(painter, plane,
        classes.width == 1 ? QStringLiteral("Endsaldo (Stücke)")
                           : QStringLiteral("Endsaldo (Stücke; eine Säule fasst %1 Salden)").arg(AmountText(classes.width)),
        shareTitle);
    DrawStackedBars(painter, plane, bars, colours);
    DrawLegend(painter, layout.legend, legend);
}

} // namespace simcli
