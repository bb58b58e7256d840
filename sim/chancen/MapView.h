// The map of the chance of the target: a click on a cell, or an arrow key, chooses its
// target and limit.
#pragma once

#include "ChartView.h"
#include "exact/Sweep.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace chancen {

class MapView : public ChartView {
public:
    using Choice = std::function<void(std::int32_t target, std::int32_t limit)>;

    explicit MapView(QWidget* parent = nullptr);

    void SetMap(const sim::SweepOptions& options, std::vector<sim::SweepPoint> points, std::int32_t target,
        std::int32_t limit);
    // The current setting, which the arrow keys move from while the map is not there yet.
    void SetCurrent(std::int32_t target, std::int32_t limit, std::int32_t targetStep, std::int32_t limitStep);
    void OnChoice(Choice choice) { choice_ = std::move(choice); }
    // The grid of the map shown.
    [[nodiscard]] const sim::SweepOptions& Options() const { return options_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    sim::SweepOptions options_;
    bool shown_ = false;
    std::int32_t target_ = 0;
    std::int32_t limit_ = 0;
    std::int32_t targetStep_ = 1;
    std::int32_t limitStep_ = 1;
    Choice choice_;
};

} // namespace chancen
