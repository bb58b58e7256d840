// The pieces every chart of kolvarin-sim is made with: the offscreen application,
// a chart in the house style, and drawing into the bytes of a PNG or SVG file.
#pragma once

#include "Plot.h"

#include <QAbstractBarSeries>
#include <QChart>
#include <QPainter>
#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace simcli {

QString FromUtf8(const std::string& text);
// 1234 -> "1.234".
QString Units(std::int64_t amount);

// Creates the application object charts need, on Qt's offscreen platform, once.
void EnsureApplication();

// A chart with German number formats, no animation and the legend at the bottom.
std::unique_ptr<QChart> NewChart(const QString& title);

// Adds the bars of final balances to the chart, with the balance classes of `binWidth`
// units from `lowest` below and the share in percent at the side.
void AddBalanceBars(QChart& chart, QAbstractBarSeries* series, std::int64_t lowest, std::int64_t bins,
    std::int64_t binWidth, const QString& shareTitle);

// The chart drawn into memory at 800 x 500 or at `size`.
std::string Render(std::unique_ptr<QChart> chart, ChartFormat format);
std::string Render(std::unique_ptr<QChart> chart, ChartFormat format, QSize size);

// A picture of `size` painted by `paint` on white, as the bytes of its file. Throws
// std::runtime_error when it cannot be drawn.
std::string Draw(QSize size, ChartFormat format, const QString& title, const std::function<void(QPainter&)>& paint);

} // namespace simcli
