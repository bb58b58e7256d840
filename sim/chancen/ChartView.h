// A picture of the drawing layer on the window: painted in the window's palette and
// font, at the widget's size, with a line of text in place of a picture not there yet.
#pragma once

#include "Canvas.h"

#include <QPalette>
#include <QString>
#include <QWidget>

#include <functional>

namespace chancen {

using ChartPainter = std::function<void(QPainter& painter, const QRectF& bounds)>;

// The chart style of a palette and a font: text, grid and frame in the palette's
// colours, on its base colour.
simcli::ChartStyle StyleOf(const QPalette& palette, const QFont& font);

class ChartView : public QWidget {
public:
    explicit ChartView(const QString& name, QWidget* parent = nullptr);

    // The picture, or none with a text that says why.
    void SetPicture(ChartPainter painter);
    void SetMessage(const QString& message);
    [[nodiscard]] bool HasPicture() const { return static_cast<bool>(painter_); }
    [[nodiscard]] const QString& Message() const { return message_; }
    [[nodiscard]] const ChartPainter& Picture() const { return painter_; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ChartPainter painter_;
    QString message_;
};

} // namespace chancen
