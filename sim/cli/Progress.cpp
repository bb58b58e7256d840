#include "Progress.h"

#include "Console.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace simcli {

namespace {

constexpr auto Delay = std::chrono::seconds(1);
constexpr auto Interval = std::chrono::milliseconds(100);
constexpr int BarWidth = 40;
constexpr int Frame = 8; // "[", "] ", "100 %"
constexpr int ShortestBar = 10;

// The places of the bar on a terminal `columns` wide (0: unknown), so that the line
// never reaches the last column, where a terminal may wrap: 40, fewer on a narrow
// terminal, none on a very narrow one (the percentage alone).
int BarPlaces(int columns)
{
    if (columns <= 0) {
        return BarWidth;
    }
    const int places = std::min(BarWidth, columns - 1 - Frame);
    return places >= ShortestBar ? places : 0;
}

} // namespace

ProgressBar::ProgressBar(const std::atomic<std::uint64_t>& done, std::uint64_t total)
    : done_(done)
    , total_(total)
{
    if (::isatty(STDERR_FILENO) == 1 && total_ > 0) {
        thread_ = std::thread([this] { Run(); });
    }
}

ProgressBar::~ProgressBar()
{
    if (!thread_.joinable()) {
        return;
    }
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
    if (drawn_ > 0) {
        std::fprintf(stderr, "\r%*s\r", drawn_, "");
        std::fflush(stderr);
    }
}

void ProgressBar::Run()
{
    std::unique_lock lock(mutex_);
    if (wake_.wait_for(lock, Delay, [this] { return stop_; })) {
        return;
    }
    do {
        drawn_ = std::max(drawn_, Draw(done_.load(std::memory_order_relaxed)));
    } while (!wake_.wait_for(lock, Interval, [this] { return stop_; }));
}

int ProgressBar::Draw(std::uint64_t done) const
{
    const double share = std::min(1.0, static_cast<double>(done) / static_cast<double>(total_));
    const int percent = static_cast<int>(share * 100.0);
    const int places = BarPlaces(ErrorTerminalColumns());
    if (places == 0) {
        std::fprintf(stderr, "\r%3d %%", percent);
        std::fflush(stderr);
        return Frame - 3;
    }
    const int filled = static_cast<int>(share * places);
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.append(static_cast<std::size_t>(places - filled), '.');
    std::fprintf(stderr, "\r[%s] %3d %%", bar.c_str(), percent);
    std::fflush(stderr);
    return places + Frame;
}

} // namespace simcli
