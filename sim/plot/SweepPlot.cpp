// The sweep as two maps over the grid of targets (across) and limits (up): the chance
// of the target and the expected result of a game, each with its colour scale.
#include "Canvas.h"
#include "Charts.h"

#include "base/GermanNumbers.h"

#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <optional>

namespace simcli {

namespace {

constexpr int Width = 1000;
constexpr int Height = 560;
constexpr double PanelSize = 380;
constexpr double Top = 84;
constexpr std::array<double, 2> PanelLeft{96, 590};

// A colour between the stops for t in [0, 1].
QColor Ramp(const std::array<QColor, 5>& stops, double t)
{
    const double scaled = std::clamp(t, 0.0, 1.0) * static_cast<double>(stops.size() - 1);
    const auto index = std::min(static_cast<std::size_t>(scaled), stops.size() - 2);
    const double f = scaled - static_cast<double>(index);
    const QColor& a = stops[index];
    const QColor& b = stops[index + 1];
    return QColor::fromRgbF(static_cast<float>(a.redF() + f * (b.redF() - a.redF())),
        static_cast<float>(a.greenF() + f * (b.greenF() - a.greenF())),
        static_cast<float>(a.blueF() + f * (b.blueF() - a.blueF())));
}

// From few chances (dark blue) to many (yellow).
const std::array<QColor, 5> ChanceStops{QColor(0x44, 0x01, 0x54), QColor(0x3b, 0x52, 0x8b), QColor(0x21, 0x91, 0x8c),
    QColor(0x5e, 0xc9, 0x62), QColor(0xfd, 0xe7, 0x25)};
// From a large loss (dark red) to none (pale).
const std::array<QColor, 5> LossStops{QColor(0x67, 0x00, 0x0d), QColor(0xcb, 0x18, 0x1d), QColor(0xfb, 0x6a, 0x4a),
    QColor(0xfc, 0xbb, 0xa1), QColor(0xff, 0xf5, 0xf0)};

struct Panel {
    QString title;
    std::function<double(const sim::SweepPoint&)> value;
    const std::array<QColor, 5>* stops;
    std::function<QString(double, int)> label;
};

// A grid's scale: cell i is centred on its level, so the scale runs half a step beyond
// the first and the last level, and the ticks are the round levels inside.
Scale GridScale(const sim::GridRange& grid)
{
    const double half = grid.step / 2.0;
    return InnerScale(grid.first - half, static_cast<double>(grid.At(grid.Count() - 1)) + half, 6, true);
}

// The panel's map in `area`, its title above, its colour scale below.
void DrawPanel(QPainter& painter, const QRectF& area, const Panel& panel, const sim::SweepOptions& options,
    const std::vector<sim::SweepPoint>& points)
{
    const auto columns = static_cast<int>(options.targets.Count());
    const auto rows = static_cast<int>(options.limits.Count());
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    for (const sim::SweepPoint& point : points) {
        low = std::min(low, panel.value(point));
        high = std::max(high, panel.value(point));
    }
    const double range = high > low ? high - low : 1.0;
    const Plane plane(area, GridScale(options.targets), GridScale(options.limits));
    DrawTitle(painter, QRectF(area.left() - 60, area.top() - 34, area.width() + 120, 24), panel.title,
        TextRole::Heading);
    DrawAxes(painter, plane, QStringLiteral("Gewinnvorgabe (Stücke)"), QStringLiteral("maximaler Verlust (Stücke)"));
    DrawCells(painter, area, columns, rows, [&](int column, int row) {
        const sim::SweepPoint& point
            = points[static_cast<std::size_t>(column) * static_cast<std::size_t>(rows) + static_cast<std::size_t>(row)];
        return Ramp(*panel.stops, (panel.value(point) - low) / range);
    });
    DrawColourScale(
        painter, QRectF(area.left(), area.bottom() + 54, area.width(), 12), low, high,
        [&](double share) { return Ramp(*panel.stops, share); }, panel.label);
}

Panel ChancePanel()
{
    return {QStringLiteral("Chance auf das Gewinnziel"), [](const sim::SweepPoint& p) { return 100.0 * p.targetChance; },
        &ChanceStops, [](double v, int decimals) { return ScaleLabel(v, decimals) + QStringLiteral(" %"); }};
}

// The index of `value` on the grid, if it is one of its levels.
std::optional<std::int64_t> IndexOn(const sim::GridRange& grid, std::int32_t value)
{
    const std::int64_t offset = std::int64_t{value} - grid.first;
    if (offset < 0 || offset % grid.step != 0 || offset / grid.step >= grid.Count()) {
        return std::nullopt;
    }
    return offset / grid.step;
}

} // namespace

QRectF TargetMapArea(const QRectF& bounds)
{
    // Room for the axes on the left and below, the title above, the colour scale below.
    constexpr double Left = 96;
    constexpr double Right = 34;
    constexpr double Above = 84;
    constexpr double Below = 100;
    const double side = std::max(40.0, std::min(bounds.width() - Left - Right, bounds.height() - Above - Below));
    const double left = bounds.left() + Left + std::max(0.0, (bounds.width() - Left - Right - side) / 2);
    return {left, bounds.top() + Above, side, side};
}

std::optional<MapCell> TargetMapCellAt(const QRectF& bounds, const sim::SweepOptions& options, QPointF point)
{
    const QRectF area = TargetMapArea(bounds);
    if (!area.contains(point)) {
        return std::nullopt;
    }
    const auto columns = static_cast<double>(options.targets.Count());
    const auto rows = static_cast<double>(options.limits.Count());
    const auto column = static_cast<std::int64_t>((point.x() - area.left()) / area.width() * columns);
    const auto row = static_cast<std::int64_t>((area.bottom() - point.y()) / area.height() * rows);
    return MapCell{std::clamp<std::int64_t>(column, 0, options.targets.Count() - 1),
        std::clamp<std::int64_t>(row, 0, options.limits.Count() - 1)};
}

void PaintTargetMap(QPainter& painter, const QRectF& bounds, const sim::SweepOptions& options,
    const std::vector<sim::SweepPoint>& points, std::int32_t target, std::int32_t limit)
{
    const QString title = QStringLiteral("Chance auf das Gewinnziel, exakt (Anfangssaldo %1%2)")
                              .arg(Units(options.start),
                                  options.maxCoups ? QStringLiteral(", höchstens %1 Coups").arg(Units(*options.maxCoups))
                                                   : QString());
    DrawTitle(painter, QRectF(bounds.left() + 10, bounds.top() + 12, bounds.width() - 20, 24), title);
    const QRectF area = TargetMapArea(bounds);
    Panel panel = ChancePanel();
    panel.title = QStringLiteral("Gewinnvorgabe %1, maximaler Verlust %2 umrahmt").arg(Units(target), Units(limit));
    DrawPanel(painter, area, panel, options, points);
    const auto column = IndexOn(options.targets, target);
    const auto row = IndexOn(options.limits, limit);
    if (column && row) {
        const double width = area.width() / static_cast<double>(options.targets.Count());
        const double height = area.height() / static_cast<double>(options.limits.Count());
        const QRectF cell(area.left() + static_cast<double>(*column) * width,
            area.bottom() - static_cast<double>(*row + 1) * height, width, height);
        painter.save();
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(CurrentChartStyle().paper, 3));
        painter.drawRect(cell);
        painter.setPen(QPen(CurrentChartStyle().ink, 1.5));
        painter.drawRect(cell);
        painter.restore();
    }
}

std::string DrawSweep(ChartFormat format, const sim::SweepOptions& options, const std::vector<sim::SweepPoint>& points)
{
    const QString title
        = QStringLiteral("Exakt für jede Gewinnvorgabe und jeden maximalen Verlust (Anfangssaldo %1%2)")
              .arg(Units(options.start),
                  options.maxCoups ? QStringLiteral(", höchstens %1 Coups").arg(Units(*options.maxCoups)) : QString());
    const std::array<Panel, 2> panels{{
        ChancePanel(),
        {QStringLiteral("Ergebnis je Spiel im Mittel (Stücke)"),
            [](const sim::SweepPoint& p) { return p.expectedResult; }, &LossStops,
            [](double v, int decimals) {
                return v == 0 ? ScaleLabel(0, decimals) : FromUtf8(sim::SignedGermanDecimal(v, decimals));
            }},
    }};
    return DrawPicture(format, QSize(Width, Height), title, [&](QPainter& painter) {
        DrawTitle(painter, QRectF(10, 12, Width - 20, 24), title);
        for (std::size_t i = 0; i < panels.size(); ++i) {
            DrawPanel(painter, QRectF(PanelLeft[i], Top, PanelSize, PanelSize), panels[i], options, points);
        }
    });
}

} // namespace simcli
