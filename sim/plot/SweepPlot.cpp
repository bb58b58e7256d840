// The sweep as two maps over the grid of targets (across) and limits (up): the chance
// of the target and the expected result of a game, each with its colour scale. Qt
// Charts has no map of this kind, so it is painted cell by cell.
#include "ChartParts.h"
#include "Plot.h"

#include "report/GermanNumbers.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRectF>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>

namespace simcli {

namespace {

constexpr int Width = 1000;
constexpr int Height = 560;
constexpr double PanelWidth = 380;
constexpr double PanelHeight = 380;
constexpr double Top = 80;
constexpr std::array<double, 2> PanelLeft{90, 590};
constexpr int Ticks = 5;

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
    std::function<QString(double)> label;
};

void PaintPanel(QPainter& painter, double left, const Panel& panel, const sim::SweepOptions& options,
    const std::vector<sim::SweepPoint>& points)
{
    const std::int64_t columns = options.targets.Count();
    const std::int64_t rows = options.limits.Count();
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    for (const sim::SweepPoint& point : points) {
        low = std::min(low, panel.value(point));
        high = std::max(high, panel.value(point));
    }
    const double range = high > low ? high - low : 1.0;
    const double cellWidth = PanelWidth / static_cast<double>(columns);
    const double cellHeight = PanelHeight / static_cast<double>(rows);
    // One pixel per pair, scaled up without smoothing: the cells stay sharp, and an SVG
    // holds one picture rather than a rectangle per pair.
    QImage cells(static_cast<int>(columns), static_cast<int>(rows), QImage::Format_RGB32);
    for (std::int64_t t = 0; t < columns; ++t) {
        for (std::int64_t l = 0; l < rows; ++l) {
            const sim::SweepPoint& point = points[static_cast<std::size_t>(t * rows + l)];
            cells.setPixelColor(static_cast<int>(t), static_cast<int>(rows - 1 - l),
                Ramp(*panel.stops, (panel.value(point) - low) / range));
        }
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRectF(left, Top, PanelWidth, PanelHeight), cells);
    painter.restore();
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(left, Top, PanelWidth, PanelHeight));

    QFont font = painter.font();
    font.setPixelSize(13);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRectF(left - 40, Top - 34, PanelWidth + 80, 24), Qt::AlignCenter, panel.title);
    font.setBold(false);
    font.setPixelSize(11);
    painter.setFont(font);
    // Ticks at evenly spaced cells, labelled with their levels.
    const auto tickIndices = [](std::int64_t count) {
        std::vector<std::int64_t> indices;
        const std::int64_t ticks = std::min<std::int64_t>(Ticks, count);
        for (std::int64_t i = 0; i < ticks; ++i) {
            indices.push_back(ticks == 1 ? 0 : i * (count - 1) / (ticks - 1));
        }
        return indices;
    };
    for (const std::int64_t t : tickIndices(columns)) {
        const double x = left + (static_cast<double>(t) + 0.5) * cellWidth;
        painter.drawLine(QPointF(x, Top + PanelHeight), QPointF(x, Top + PanelHeight + 4));
        painter.drawText(QRectF(x - 40, Top + PanelHeight + 5, 80, 16), Qt::AlignHCenter | Qt::AlignTop,
            Units(options.targets.At(t)));
    }
    for (const std::int64_t l : tickIndices(rows)) {
        const double y = Top + PanelHeight - (static_cast<double>(l) + 0.5) * cellHeight;
        painter.drawLine(QPointF(left - 4, y), QPointF(left, y));
        painter.drawText(
            QRectF(left - 60, y - 8, 54, 16), Qt::AlignRight | Qt::AlignVCenter, Units(options.limits.At(l)));
    }
    painter.drawText(QRectF(left, Top + PanelHeight + 20, PanelWidth, 16), Qt::AlignHCenter | Qt::AlignTop,
        QStringLiteral("Gewinnvorgabe (Stücke)"));
    painter.save();
    painter.translate(left - 70, Top + PanelHeight / 2);
    painter.rotate(-90);
    painter.drawText(
        QRectF(-PanelHeight / 2, -10, PanelHeight, 16), Qt::AlignCenter, QStringLiteral("maximaler Verlust (Stücke)"));
    painter.restore();

    // The colour scale below, from the lowest to the highest value.
    const double barTop = Top + PanelHeight + 46;
    constexpr int Steps = 100;
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < Steps; ++i) {
        const double f = static_cast<double>(i) / (Steps - 1);
        painter.fillRect(QRectF(left + f * (PanelWidth - PanelWidth / Steps), barTop, PanelWidth / Steps + 0.5, 12),
            Ramp(*panel.stops, f));
    }
    painter.setPen(QPen(Qt::black, 1));
    for (int i = 0; i < Ticks; ++i) {
        const double f = static_cast<double>(i) / (Ticks - 1);
        const double x = left + f * PanelWidth;
        painter.drawLine(QPointF(x, barTop + 12), QPointF(x, barTop + 16));
        painter.drawText(
            QRectF(x - 45, barTop + 16, 90, 16), Qt::AlignHCenter | Qt::AlignTop, panel.label(low + f * range));
    }
}

} // namespace

std::string PlotSweep(ChartFormat format, const sim::SweepOptions& options, const std::vector<sim::SweepPoint>& points)
{
    EnsureApplication();
    const QString title
        = QStringLiteral("Exakt für jede Gewinnvorgabe und jeden maximalen Verlust (Anfangssaldo %1%2)")
              .arg(Units(options.start),
                  options.maxCoups ? QStringLiteral(", höchstens %1 Coups").arg(Units(*options.maxCoups)) : QString());
    const std::array<Panel, 2> panels{{
        {QStringLiteral("Chance auf das Gewinnziel"), [](const sim::SweepPoint& p) { return p.targetChance; },
            &ChanceStops, [](double v) { return FromUtf8(sim::GermanPercent(v, 0)); }},
        {QStringLiteral("Ergebnis je Spiel im Mittel (Stücke)"),
            [](const sim::SweepPoint& p) { return p.expectedResult; }, &LossStops,
            [](double v) { return FromUtf8(sim::SignedGermanDecimal(v, 1)); }},
    }};
    return Draw(QSize(Width, Height), format, title, [&](QPainter& painter) {
        QFont font = painter.font();
        font.setPixelSize(15);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, 10, Width, 24), Qt::AlignCenter, title);
        for (std::size_t i = 0; i < panels.size(); ++i) {
            PaintPanel(painter, PanelLeft[i], panels[i], options, points);
        }
    });
}

} // namespace simcli
