/*
 * Keeps either a drawing function or a line of text and paints whichever is there, in colours
 * mixed from the widget's palette. Each setter empties the other's slot and asks for a repaint, so
 * nothing is drawn until Qt calls paintEvent. That puts the palette's chart style in force before
 * it runs the stored function.
 */
#include "ChartView.h"

#include <QPaintEvent>
#include <QPainter>

#include <utility>

namespace chancen {

namespace {

// Linear in each channel: black text at share 0.12 on white paper gives 1 + 0.12 * (0 - 1) = 0.88,
// a light grey. Alpha is not mixed; the result is opaque.
QColor Mix(const QColor& from, const QColor& to, double share)
{
    const auto mix = [share](float a, float b) { return static_cast<float>(a + share * (b - a)); };
    return QColor::fromRgbF(
        mix(from.redF(), to.redF()), mix(from.greenF(), to.greenF()), mix(from.blueF(), to.blueF()));
}

} // namespace

simcli::ChartStyle StyleOf(const QPalette& palette, const QFont& font)
{
    const QColor paper = palette.color(QPalette::Base);
    const QColor text = palette.color(QPalette::Text);
    simcli::ChartStyle style;
    style.paper = paper;
    style.ink = text;
    style.labelInk = Mix(paper, text, 0.85);
    style.grid = Mix(paper, text, 0.12);
    style.frame = Mix(paper, text, 0.45);
    style.family = font.family();
    return style;
}

ChartView::ChartView(const QString& name, QWidget* parent)
    : QWidget(parent)
{
    setAccessibleName(name);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void ChartView::SetPicture(ChartPainter painter)
{
    painter_ = std::move(painter);
    message_.clear();
    update();
}

void ChartView::SetMessage(const QString& message)
{
    painter_ = {};
    message_ = message;
    setAccessibleDescription(message);
    update();
}

QSize ChartView::sizeHint() const
{
    return {640, 440};
}

QSize ChartView::minimumSizeHint() const
{
    return {360, 300};
}

void ChartView::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    // A named local, so that the style lasts until the painting ends.
    const simcli::ChartStyleScope style(StyleOf(palette(), font()));
    painter.fillRect(rect(), simcli::CurrentChartStyle().paper);
    if (painter_) {
        simcli::PrepareChartPainter(painter);
        painter_(painter, QRectF(rect()));
    } else {
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(rect().adjusted(12, 12, -12, -12), Qt::AlignCenter | Qt::TextWordWrap, message_);
    }
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        // The picture may leave a brush set, which would fill the rectangle over it.
        painter.setBrush(Qt::NoBrush);
        // Inset by one because a pen two wide reaches one pixel beyond its line.
        painter.drawRect(rect().adjusted(1, 1, -1, -1));
    }
}

} // namespace chancen
