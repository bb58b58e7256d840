// The drawing layer every chart is made with, in a file or on a widget: the picture set
// up once (PNG on an image, SVG through Qt Svg), the face and the colours of the paper or
// the window, value axes with round ticks and German labels, bars, lines, dots, a
// legend, and maps of coloured cells.
#pragma once

#include "Plot.h"
#include "base/RoundScale.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace simcli {

QString FromUtf8(const std::string& text);
// 1234 -> "1.234".
QString Units(std::int64_t amount);
// A value as an axis writes it: German, with the scale's decimals.
QString ScaleLabel(double value, int decimals);

// The colours and the face of a chart's frame and text. The paper's (black on white,
// the embedded face) are the files'; a window gives its palette's and its font's.
struct ChartStyle {
    QColor paper{0xff, 0xff, 0xff};
    QColor ink{0x26, 0x26, 0x26};
    QColor labelInk{0x40, 0x40, 0x40};
    QColor grid{0xe3, 0xe3, 0xe3};
    QColor frame{0x9e, 0x9e, 0x9e};
    QString family; // empty: the embedded face
};

// The style the charts of this thread are drawn in: the paper's, or the one of the
// innermost ChartStyleScope.
const ChartStyle& CurrentChartStyle();

class ChartStyleScope {
public:
    explicit ChartStyleScope(const ChartStyle& style);
    ~ChartStyleScope();
    ChartStyleScope(const ChartStyleScope&) = delete;
    ChartStyleScope& operator=(const ChartStyleScope&) = delete;
    ChartStyleScope(ChartStyleScope&&) = delete;
    ChartStyleScope& operator=(ChartStyleScope&&) = delete;

private:
    ChartStyle style_;
    const ChartStyle* outer_;
};

enum class TextRole : std::uint8_t { Title, Heading, AxisTitle, Label };
QFont ChartFont(TextRole role);

// Sets up a painter for a chart: smoothing and the label face.
void PrepareChartPainter(QPainter& painter);

// A rectangle of the picture with a scale across and one up.
class Plane {
public:
    Plane(const QRectF& area, Scale across, Scale up);

    [[nodiscard]] double X(double value) const;
    [[nodiscard]] double Y(double value) const;
    [[nodiscard]] const QRectF& Area() const { return area_; }
    [[nodiscard]] const Scale& Across() const { return across_; }
    [[nodiscard]] const Scale& Up() const { return up_; }

private:
    QRectF area_;
    Scale across_;
    Scale up_;
};

// The parts of one chart in `bounds`: the title on top, the legend at the bottom with
// room for `legendRows` rows, the plane between with room for the axes' labels.
struct Layout {
    QRectF title;
    QRectF plane;
    QRectF legend;
};
Layout LayOut(const QRectF& bounds, int legendRows);

void DrawTitle(QPainter& painter, const QRectF& area, const QString& title, TextRole role = TextRole::Title);

// The grid lines and labels of both scales and the titles of the axes, with the frame.
void DrawAxes(QPainter& painter, const Plane& plane, const QString& acrossTitle, const QString& upTitle);

// Bars from `from` to `to` across, each a stack of values from 0 up, one colour per layer.
struct Bar {
    double from;
    double to;
    std::vector<double> layers;
};
void DrawStackedBars(
    QPainter& painter, const Plane& plane, const std::vector<Bar>& bars, const std::vector<QColor>& colours);

void DrawLine(QPainter& painter, const Plane& plane, const std::vector<QPointF>& values, const QPen& pen);
void DrawDots(QPainter& painter, const Plane& plane, const std::vector<QPointF>& values, const QColor& colour);
void DrawLevel(QPainter& painter, const Plane& plane, double value, const QPen& pen);

enum class Mark : std::uint8_t { Box, Line, DashedLine, Dot };
struct LegendEntry {
    QString text;
    QColor colour;
    Mark mark;
};
// The entries centred in rows across `area`, a row broken where the next does not fit.
void DrawLegend(QPainter& painter, const QRectF& area, const std::vector<LegendEntry>& entries);
// The rows the entries take at `width`.
int LegendRows(const std::vector<LegendEntry>& entries, double width);

// `columns` × `rows` cells filling `area`, coloured by `colour(column, row)`, row 0 at
// the bottom; sharp at any size, and one picture in an SVG.
void DrawCells(QPainter& painter, const QRectF& area, int columns, int rows,
    const std::function<QColor(int column, int row)>& colour);

// A colour scale across `bar` for values from `low` to `high` (colour(0) to colour(1)),
// with round ticks below it, labelled by `label` with the decimals the ticks need.
void DrawColourScale(QPainter& painter, const QRectF& bar, double low, double high,
    const std::function<QColor(double share)>& colour, const std::function<QString(double value, int decimals)>& label);

// A picture of `size` painted by `paint` on white, as the bytes of its file. Throws
// std::runtime_error when it cannot be drawn.
std::string DrawPicture(
    ChartFormat format, QSize size, const QString& title, const std::function<void(QPainter&)>& paint);

} // namespace simcli
