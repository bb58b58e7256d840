// The chart of final balances both the simulation and the exact computation draw: bars
// of balance classes, stacked by how the games ended, with the share of each way in the
// legend.
#pragma once

#include "play/StopReason.h"

#include <QPainter>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <vector>

namespace simcli {

// Classes of `width` balances from `lowest` on: at most `most` of them over the balances
// from `lowest` to `highest`.
struct BalanceClasses {
    std::int64_t lowest = 0;
    std::int64_t width = 1;
    std::int64_t count = 0;
};
BalanceClasses ClassesFor(std::int64_t lowest, std::int64_t highest, std::int64_t most);

struct ReasonBars {
    sim::StopReason reason;
    QString legend;
    std::vector<double> percent; // per class
};

// Draws the chart into `bounds`: the title, the bars and their axes, the legend.
void DrawBalanceBars(QPainter& painter, const QRectF& bounds, const QString& title, const BalanceClasses& classes,
    const std::vector<ReasonBars>& reasons, const QString& shareTitle);

} // namespace simcli
