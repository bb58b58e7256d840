// Work on threads of their own, so the window never waits for it: each task's result
// is handed to the window's thread, unless the task was cancelled (the input changed)
// before it arrived.
#pragma once

#include "exact/WorkMeter.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class QObject;

namespace chancen {

class Task {
public:
    // Millionths of the work done, for a progress bar.
    [[nodiscard]] std::uint64_t Share() const noexcept { return share_.load(std::memory_order_relaxed); }
    // The meter a computation reports its work to.
    [[nodiscard]] sim::WorkMeter& Meter() noexcept { return meter_; }

    // Whether the result is no longer wanted; work that can stop early asks.
    [[nodiscard]] bool Cancelled() const noexcept { return cancelled_.load(std::memory_order_relaxed); }
    // An exact computation on the meter then stops at its next report of work.
    void Cancel() noexcept
    {
        cancelled_.store(true, std::memory_order_relaxed);
        meter_.Cancel();
    }

private:
    friend class Background;
    std::atomic<std::uint64_t> share_{0};
    sim::WorkMeter meter_{&share_};
    std::atomic<bool> cancelled_{false};
    std::mutex mutex_;
    std::condition_variable finishedChanged_;
    bool finished_ = false;
    bool delivered_ = false;
    std::function<void()> delivery_;
};

// What a task's work returns: what to do with its result on the window's thread.
using Delivery = std::function<void()>;

class Background {
public:
    // Results are handed to `context`'s thread.
    explicit Background(QObject* context);
    // Cancels the tasks and waits for their threads; none delivers anything then.
    ~Background();
    Background(const Background&) = delete;
    Background& operator=(const Background&) = delete;
    Background(Background&&) = delete;
    Background& operator=(Background&&) = delete;

    // Starts `work` on a thread of its own.
    std::shared_ptr<Task> Start(std::function<Delivery(Task&)> work);

    // Waits at most `budget` for the task and delivers its result here when it came in
    // time; true then.
    static bool Await(const std::shared_ptr<Task>& task, std::chrono::milliseconds budget);

private:
    struct Mailbox {
        std::mutex mutex;
        QObject* context = nullptr;
    };
    static void Deliver(const std::shared_ptr<Task>& task);
    void Reap();

    std::shared_ptr<Mailbox> mailbox_;
    struct Running {
        std::shared_ptr<Task> task;
        std::thread thread;
    };
    std::vector<Running> running_;
};

} // namespace chancen
