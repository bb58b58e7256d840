// The application object the charts need for their fonts, on Qt's offscreen platform,
// with the embedded Go face as the only font, for as long as a chart is drawn.
#pragma once

#include <QtGlobal>

#include <memory>

class QGuiApplication;

namespace simcli {

class PlotApplication {
public:
    PlotApplication();
    ~PlotApplication();
    PlotApplication(const PlotApplication&) = delete;
    PlotApplication& operator=(const PlotApplication&) = delete;
    PlotApplication(PlotApplication&&) = delete;
    PlotApplication& operator=(PlotApplication&&) = delete;

private:
    // Ended before the program ends: at its very end Qt's per-thread data is gone, and
    // the application's destructor needs it.
    std::unique_ptr<QGuiApplication> application_;
    QtMessageHandler passedMessages_ = nullptr;
};

} // namespace simcli
