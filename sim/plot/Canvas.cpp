#include "Canvas.h"

#include "EmbeddedFonts.h"
#include "base/GermanNumbers.h"

#include <QBuffer>
#include <QByteArray>
#include <QFontMetricsF>
#include <QImage>
#include <QLinearGradient>
#include <QPolygonF>

#if KOLVARIN_SIM_PLOT_SVG
#include <QSvgGenerator>
#endif

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace simcli {

namespace {

const ChartStyle Paper;
thread_local const ChartStyle* current = &Paper;

constexpr double LabelHeight = 16;
constexpr double TickLength = 4;
constexpr double LegendRowHeight = 20;
constexpr double LegendMarkWidth = 18;
constexpr double LegendGap = 6;
constexpr double LegendSpacing = 20;

// The middle of the pixel a coordinate falls in: a one-pixel line there stays sharp.
double PixelCentre(double coordinate)
{
    return std::floor(coordinate) + 0.5;
}

double TextWidth(const QFont& font, const QString& text)
{
    return QFontMetricsF(font).horizontalAdvance(text);
}

double EntryWidth(const QFont& font, const LegendEntry& entry)
{
    return LegendMarkWidth + LegendGap + TextWidth(font, entry.text);
}

// The entries in rows that fit `width`.
std::vector<std::vector<const LegendEntry*>> LegendLines(const std::vector<LegendEntry>& entries, double width)
{
    const QFont font = ChartFont(TextRole::Label);
    std::vector<std::vector<const LegendEntry*>> lines;
    double used = 0;
    for (const LegendEntry& entry : entries) {
        const double needed = EntryWidth(font, entry) + (lines.empty() || lines.back().empty() ? 0 : LegendSpacing);
        if (lines.empty() || used + needed > width) {
            lines.emplace_back();
            used = EntryWidth(font, entry);
        } else {
            used += needed;
        }
        lines.back().push_back(&entry);
    }
    return lines;
}

} // namespace

const ChartStyle& CurrentChartStyle()
{
    return *current;
}

ChartStyleScope::ChartStyleScope(const ChartStyle& style)
    : style_(style)
    , outer_(current)
{
    current = &style_;
}

ChartStyleScope::~ChartStyleScope()
{
    current = outer_;
}

QString FromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString Units(std::int64_t amount)
{
    return FromUtf8(sim::GroupedInteger(amount));
}

QString ScaleLabel(double value, int decimals)
{
    // No "-0" for a value that only rounds to zero.
    const double shown = std::abs(value) < 0.5 * std::pow(10.0, -decimals) ? 0.0 : value;
    return FromUtf8(sim::GermanDecimal(shown, decimals));
}

QFont ChartFont(TextRole role)
{
    const QString& family = CurrentChartStyle().family;
    QFont font(family.isEmpty() ? EmbeddedFontFamily() : family);
    switch (role) {
    case TextRole::Title:
        font.setPixelSize(15);
        font.setBold(true);
        break;
    case TextRole::Heading:
        font.setPixelSize(14);
        font.setBold(true);
        break;
    case TextRole::AxisTitle:
        font.setPixelSize(13);
        font.setBold(true);
        break;
    case TextRole::Label:
        font.setPixelSize(12);
        break;
    }
    // Grey-scale smoothing with the stems on the pixel grid: the same glyphs wherever the
    // chart is drawn, whatever the machine's font settings say.
    font.setHintingPreference(QFont::PreferVerticalHinting);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
    return font;
}

Plane::Plane(const QRectF& area, Scale across, Scale up)
    : area_(area)
    , across_(std::move(across))
    , up_(std::move(up))
{
}

double Plane::X(double value) const
{
    return area_.left() + (value - across_.low) / (across_.high - across_.low) * area_.width();
}

double Plane::Y(double value) const
{
    return area_.bottom() - (value - up_.low) / (up_.high - up_.low) * area_.height();
}

Layout LayOut(const QRectF& bounds, int legendRows)
{
    constexpr double Left = 84;
    constexpr double Right = 28;
    constexpr double Top = 50;
    // Below the plane: the labels, the axis title, a gap, then the legend.
    constexpr double Below = TickLength + LabelHeight + 26 + 10;
    const double legendHeight = LegendRowHeight * legendRows;
    Layout layout;
    layout.title = QRectF(bounds.left() + 10, bounds.top() + 12, bounds.width() - 20, 24);
    layout.plane = QRectF(bounds.left() + Left, bounds.top() + Top, bounds.width() - Left - Right,
        bounds.height() - Top - Below - legendHeight - 12);
    layout.legend = QRectF(bounds.left() + 10, layout.plane.bottom() + Below, bounds.width() - 20, legendHeight);
    return layout;
}

void DrawTitle(QPainter& painter, const QRectF& area, const QString& title, TextRole role)
{
    painter.setFont(ChartFont(role));
    painter.setPen(CurrentChartStyle().ink);
    painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, title);
}

void DrawAxes(QPainter& painter, const Plane& plane, const QString& acrossTitle, const QString& upTitle)
{
    const QRectF& area = plane.Area();
    const QFont labels = ChartFont(TextRole::Label);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setFont(labels);

    // Across: every tick gets a grid line; the labels skip ticks where they would touch.
    const auto& across = plane.Across().ticks;
    double widest = 0;
    for (const double tick : across) {
        widest = std::max(widest, TextWidth(labels, ScaleLabel(tick, plane.Across().decimals)));
    }
    const double spacing = across.size() > 1 ? area.width() / static_cast<double>(across.size() - 1) : area.width();
    const auto every = static_cast<std::size_t>(std::max(1.0, std::ceil((widest + 10) / spacing)));
    for (std::size_t i = 0; i < across.size(); ++i) {
        const double x = PixelCentre(plane.X(across[i]));
        painter.setPen(QPen(CurrentChartStyle().grid, 1));
        painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
        painter.setPen(QPen(CurrentChartStyle().frame, 1));
        painter.drawLine(QPointF(x, area.bottom()), QPointF(x, area.bottom() + TickLength));
        if (i % every == 0) {
            painter.setPen(CurrentChartStyle().labelInk);
            painter.drawText(QRectF(x - 60, area.bottom() + TickLength + 2, 120, LabelHeight),
                Qt::AlignHCenter | Qt::AlignTop, ScaleLabel(across[i], plane.Across().decimals));
        }
    }
    for (const double tick : plane.Up().ticks) {
        const double y = PixelCentre(plane.Y(tick));
        painter.setPen(QPen(CurrentChartStyle().grid, 1));
        painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        painter.setPen(QPen(CurrentChartStyle().frame, 1));
        painter.drawLine(QPointF(area.left() - TickLength, y), QPointF(area.left(), y));
        painter.setPen(CurrentChartStyle().labelInk);
        painter.drawText(QRectF(area.left() - TickLength - 64, y - LabelHeight / 2, 60, LabelHeight),
            Qt::AlignRight | Qt::AlignVCenter, ScaleLabel(tick, plane.Up().decimals));
    }
    painter.setPen(QPen(CurrentChartStyle().frame, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(
        QRectF(PixelCentre(area.left()), PixelCentre(area.top()), std::round(area.width()), std::round(area.height())));

    painter.setFont(ChartFont(TextRole::AxisTitle));
    painter.setPen(CurrentChartStyle().ink);
    painter.drawText(QRectF(area.left() - 60, area.bottom() + TickLength + LabelHeight + 6, area.width() + 120, 20),
        Qt::AlignHCenter | Qt::AlignTop, acrossTitle);
    painter.translate(area.left() - 60, area.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-area.height() / 2 - 40, -10, area.height() + 80, 20), Qt::AlignCenter, upTitle);
    painter.restore();
}

void DrawStackedBars(
    QPainter& painter, const Plane& plane, const std::vector<Bar>& bars, const std::vector<QColor>& colours)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setClipRect(plane.Area());
    painter.setPen(Qt::NoPen);
    for (const Bar& bar : bars) {
        // Whole pixels, a gap between neighbours, and no seam between the layers.
        const double left = std::round(plane.X(bar.from));
        const double right = std::round(plane.X(bar.to));
        const double gap = std::max(1.0, std::round((right - left) * 0.08));
        double sum = 0;
        double base = std::round(plane.Y(0));
        for (std::size_t layer = 0; layer < bar.layers.size() && layer < colours.size(); ++layer) {
            sum += bar.layers[layer];
            const double top = std::round(plane.Y(sum));
            if (top < base) {
                painter.fillRect(
                    QRectF(left + gap / 2, top, std::max(1.0, right - left - gap), base - top), colours[layer]);
                base = top;
            }
        }
    }
    painter.restore();
}

void DrawLine(QPainter& painter, const Plane& plane, const std::vector<QPointF>& values, const QPen& pen)
{
    QPolygonF line;
    line.reserve(static_cast<qsizetype>(values.size()));
    for (const QPointF& value : values) {
        line.append(QPointF(plane.X(value.x()), plane.Y(value.y())));
    }
    painter.save();
    painter.setClipRect(plane.Area().adjusted(-2, -2, 2, 2));
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(line);
    painter.restore();
}

void DrawDots(QPainter& painter, const Plane& plane, const std::vector<QPointF>& values, const QColor& colour)
{
    painter.save();
    painter.setPen(QPen(CurrentChartStyle().paper, 1.5));
    painter.setBrush(colour);
    for (const QPointF& value : values) {
        painter.drawEllipse(QPointF(plane.X(value.x()), plane.Y(value.y())), 5.5, 5.5);
    }
    painter.restore();
}

void DrawLevel(QPainter& painter, const Plane& plane, double value, const QPen& pen)
{
    const double y = PixelCentre(plane.Y(value));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(pen);
    painter.drawLine(QPointF(plane.Area().left(), y), QPointF(plane.Area().right(), y));
    painter.restore();
}

int LegendRows(const std::vector<LegendEntry>& entries, double width)
{
    return static_cast<int>(LegendLines(entries, width).size());
}

void DrawLegend(QPainter& painter, const QRectF& area, const std::vector<LegendEntry>& entries)
{
    const QFont font = ChartFont(TextRole::Label);
    painter.save();
    painter.setFont(font);
    double y = area.top();
    for (const auto& line : LegendLines(entries, area.width())) {
        double width = 0;
        for (const LegendEntry* entry : line) {
            width += EntryWidth(font, *entry) + (width > 0 ? LegendSpacing : 0);
        }
        double x = std::round(area.center().x() - width / 2);
        const double middle = y + LegendRowHeight / 2;
        for (const LegendEntry* entry : line) {
            switch (entry->mark) {
            case Mark::Box:
                painter.fillRect(QRectF(x + 3, std::round(middle - 6), 12, 12), entry->colour);
                break;
            case Mark::Line:
            case Mark::DashedLine:
                painter.setPen(
                    QPen(entry->colour, 2, entry->mark == Mark::Line ? Qt::SolidLine : Qt::DashLine, Qt::FlatCap));
                painter.drawLine(QPointF(x, middle), QPointF(x + LegendMarkWidth, middle));
                break;
            case Mark::Dot:
                painter.setPen(QPen(CurrentChartStyle().paper, 1.5));
                painter.setBrush(entry->colour);
                painter.drawEllipse(QPointF(x + LegendMarkWidth / 2, middle), 5.5, 5.5);
                painter.setBrush(Qt::NoBrush);
                break;
            }
            painter.setPen(CurrentChartStyle().ink);
            const double textWidth = TextWidth(font, entry->text);
            painter.drawText(QRectF(x + LegendMarkWidth + LegendGap, y, textWidth + 4, LegendRowHeight),
                Qt::AlignLeft | Qt::AlignVCenter, entry->text);
            x += EntryWidth(font, *entry) + LegendSpacing;
        }
        y += LegendRowHeight;
    }
    painter.restore();
}

void DrawCells(QPainter& painter, const QRectF& area, int columns, int rows,
    const std::function<QColor(int column, int row)>& colour)
{
    // One pixel per cell, scaled up without smoothing: the cells stay sharp, and an SVG
    // holds one picture rather than a rectangle per cell.
    QImage cells(columns, rows, QImage::Format_RGB32);
    for (int column = 0; column < columns; ++column) {
        for (int row = 0; row < rows; ++row) {
            cells.setPixelColor(column, rows - 1 - row, colour(column, row));
        }
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(area, cells);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(CurrentChartStyle().frame, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(PixelCentre(area.left()) - 1, PixelCentre(area.top()) - 1, std::round(area.width()) + 1,
        std::round(area.height()) + 1));
    painter.restore();
}

void DrawColourScale(QPainter& painter, const QRectF& bar, double low, double high,
    const std::function<QColor(double share)>& colour, const std::function<QString(double value, int decimals)>& label)
{
    painter.save();
    QLinearGradient gradient(bar.topLeft(), bar.topRight());
    constexpr int Stops = 64;
    for (int i = 0; i <= Stops; ++i) {
        const double share = static_cast<double>(i) / Stops;
        gradient.setColorAt(share, colour(share));
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(bar, gradient);
    painter.setFont(ChartFont(TextRole::Label));
    const auto mark = [&](double x, const QString& text) {
        x = PixelCentre(x);
        painter.setPen(QPen(CurrentChartStyle().frame, 1));
        painter.drawLine(QPointF(x, bar.bottom()), QPointF(x, bar.bottom() + TickLength));
        painter.setPen(CurrentChartStyle().labelInk);
        painter.drawText(
            QRectF(x - 50, bar.bottom() + TickLength + 1, 100, LabelHeight), Qt::AlignHCenter | Qt::AlignTop, text);
    };
    if (high > low) {
        const Scale scale = InnerScale(low, high, 6, false);
        for (const double tick : scale.ticks) {
            mark(bar.left() + (tick - low) / (high - low) * bar.width(), label(tick, scale.decimals));
        }
    } else {
        mark(bar.center().x(), label(low, RoundScale(low, high, 6, false).decimals));
    }
    painter.restore();
}

void PrepareChartPainter(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(ChartFont(TextRole::Label));
}

// The picture is drawn into memory: the caller writes the bytes to its file, so a full
// disk or a size limit is seen there and never leaves a cut chart behind.
std::string DrawPicture(
    ChartFormat format, QSize size, [[maybe_unused]] const QString& title, const std::function<void(QPainter&)>& paint)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    bool drawn = false;
    QPainter painter;
    const auto draw = [&] {
        PrepareChartPainter(painter);
        paint(painter);
    };
    if (format == ChartFormat::Svg) {
#if KOLVARIN_SIM_PLOT_SVG
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle(title);
        drawn = painter.begin(&svg);
        if (drawn) {
            painter.fillRect(QRect(QPoint(0, 0), size), CurrentChartStyle().paper);
            draw();
            drawn = painter.end();
        }
#else
        throw std::runtime_error("dieser Build schreibt keine SVG-Dateien");
#endif
    } else {
        QImage image(size, QImage::Format_RGB32);
        image.fill(CurrentChartStyle().paper);
        drawn = painter.begin(&image);
        if (drawn) {
            draw();
            drawn = painter.end() && image.save(&buffer, "PNG");
        }
    }
    if (!drawn) {
        throw std::runtime_error("Diagramm lässt sich nicht zeichnen");
    }
    const QByteArray& bytes = buffer.data();
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

} // namespace simcli
