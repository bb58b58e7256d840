// The charts, drawn with the drawing layer (Canvas.h): each Draw function returns the
// bytes of a picture and throws std::runtime_error when it cannot be drawn; each Paint
// function paints one chart into `bounds` of a painter (a file's or a widget's).
#pragma once

#include "Plot.h"

#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace simcli {

std::string DrawSimulation(ChartFormat format, const sim::SimulateOptions& options, const sim::Tally& tally);
std::string DrawBacktest(ChartFormat format, const sim::GameSettings& game, const std::vector<BalanceLine>& lines);
std::string DrawExact(ChartFormat format, const sim::ExactOptions& options, const sim::ExactResult& result);
std::string DrawSweep(ChartFormat format, const sim::SweepOptions& options, const std::vector<sim::SweepPoint>& points);

// The exact distribution of the final balance, stacked by how the games end.
void PaintExactBalances(
    QPainter& painter, const QRectF& bounds, const sim::ExactOptions& options, const sim::ExactResult& result);

// The share of games still running after n coups, exactly.
void PaintSurvival(QPainter& painter, const QRectF& bounds, const sim::ExactResult& result);

// The balance over the coups of each line (a line with a name gets a legend entry),
// with the two levels and each line's first notice.
void PaintBalanceLines(QPainter& painter, const QRectF& bounds, const QString& title, const sim::GameSettings& game,
    const std::vector<BalanceLine>& lines);

// The chance of the target over the grid of targets (across) and limits (up), with the
// cell of `target` and `limit` framed where it is on the grid.
void PaintTargetMap(QPainter& painter, const QRectF& bounds, const sim::SweepOptions& options,
    const std::vector<sim::SweepPoint>& points, std::int32_t target, std::int32_t limit);

// The map's cells within `bounds`, and the cell (column, row) under a point, if any.
QRectF TargetMapArea(const QRectF& bounds);
struct MapCell {
    std::int64_t column;
    std::int64_t row;
};
std::optional<MapCell> TargetMapCellAt(const QRectF& bounds, const sim::SweepOptions& options, QPointF point);

} // namespace simcli
