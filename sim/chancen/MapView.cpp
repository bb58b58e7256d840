/*
 * Turns clicks and arrow keys on the map into a chosen target and limit, handed to the callback. A
 * click is looked up in the grid of the map shown, while a key steps from the values last given to
 * SetCurrent. Neither changes the view's own values: the receiver has to call SetCurrent, or the
 * next key starts from the same place again.
 */
#include "MapView.h"

#include "Charts.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <limits>
#include <memory>

namespace chancen {

namespace {

// Added in 64 bits and then clamped, so that 2147483647 moved by 1 stays 2147483647 instead of
// overflowing.
std::int32_t Moved(std::int32_t value, std::int64_t by)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{value} + by,
        std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

} // namespace

MapView::MapView(QWidget* parent)
    : ChartView(QStringLiteral("Karte der Chance auf das Gewinnziel"), parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setToolTip(QStringLiteral("Klick auf ein Feld oder Pfeiltasten: Gewinnvorgabe und maximalen Verlust wählen"));
}

void MapView::SetMap(const sim::SweepOptions& options, std::vector<sim::SweepPoint> points, std::int32_t target,
    std::int32_t limit)
{
    options_ = options;
    shown_ = true;
    // Copying a std::function copies what it captures; the shared pointer keeps such a copy from
    // duplicating all the points.
    auto shared = std::make_shared<const std::vector<sim::SweepPoint>>(std::move(points));
    SetPicture([options, shared, target, limit](QPainter& painter, const QRectF& bounds) {
        simcli::PaintTargetMap(painter, bounds, options, *shared, target, limit);
    });
}

void MapView::SetCurrent(std::int32_t target, std::int32_t limit, std::int32_t targetStep, std::int32_t limitStep)
{
    target_ = target;
    limit_ = limit;
    targetStep_ = targetStep;
    limitStep_ = limitStep;
}

void MapView::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    if (!shown_ || !HasPicture() || event->button() != Qt::LeftButton || !choice_) {
        return;
    }
    // The same rectangle as in painting, so that the cell found is the one drawn under the
    // pointer.
    if (const auto cell = simcli::TargetMapCellAt(QRectF(rect()), options_, event->position())) {
        choice_(options_.targets.At(cell->column), options_.limits.At(cell->row));
    }
}

void MapView::keyPressEvent(QKeyEvent* event)
{
    std::int64_t across = 0;
    std::int64_t up = 0;
    switch (event->key()) {
    case Qt::Key_Left:
        across = -1;
        break;
    case Qt::Key_Right:
        across = 1;
        break;
    case Qt::Key_Up:
        up = 1;
        break;
    case Qt::Key_Down:
        up = -1;
        break;
    default:
        ChartView::keyPressEvent(event);
        return;
    }
    if (choice_) {
        choice_(Moved(target_, across * targetStep_), Moved(limit_, up * limitStep_));
    }
    event->accept();
}

} // namespace chancen
