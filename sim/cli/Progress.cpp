#include "Progress.h"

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
    if (drawn_) {
        std::fprintf(stderr, "\r%*s\r", BarWidth + 12, "");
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
        Draw(done_.load(std::memory_order_relaxed));
        drawn_ = true;
    } while (!wake_.wait_for(lock, Interval, [this] { return stop_; }));
}

void ProgressBar::Draw(std::uint64_t done) const
{
    const double share = std::min(1.0, static_cast<double>(done) / static_cast<double>(total_));
    const int filled = static_cast<int>(share * BarWidth);
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.append(static_cast<std::size_t>(BarWidth - filled), '.');
    std::fprintf(stderr, "\r[%s] %3d %%", bar.c_str(), static_cast<int>(share * 100.0));
    std::fflush(stderr);
}

} // namespace simcli
