// A progress bar on standard error while a run lasts longer than a second, drawn
// only when standard error is a terminal, and within its width.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace simcli {

class ProgressBar {
public:
    // `done` counts towards `total`; it is read from the bar's own thread.
    ProgressBar(const std::atomic<std::uint64_t>& done, std::uint64_t total);
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;
    ProgressBar(ProgressBar&&) = delete;
    ProgressBar& operator=(ProgressBar&&) = delete;

private:
    void Run();
    // Draws the bar; returns the columns it takes.
    int Draw(std::uint64_t done) const;

    const std::atomic<std::uint64_t>& done_;
    std::uint64_t total_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    int drawn_ = 0; // the widest line drawn, blanked at the end
    std::thread thread_;
};

} // namespace simcli
