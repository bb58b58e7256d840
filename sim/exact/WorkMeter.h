// How far an exact computation has come, for a progress bar: the operations done
// against the operations expected, published as millionths of the whole. It also
// carries the request to abandon the computation, for a caller that no longer
// wants its answer (a window whose input has changed).
#pragma once

#include <atomic>
#include <cstdint>
#include <stdexcept>

namespace sim {

// Thrown out of a computation whose meter was cancelled.
class Cancelled : public std::runtime_error {
public:
    Cancelled()
        : std::runtime_error("Rechnung abgebrochen")
    {
    }
};

class WorkMeter {
public:
    static constexpr std::uint64_t Whole = 1000000;

    // `share` receives the millionths done (never decreasing); null for no report.
    explicit WorkMeter(std::atomic<std::uint64_t>* share = nullptr) noexcept
        : share_(share)
    {
    }

    // The work expected in all; may be corrected while the computation runs.
    void Expect(double work) noexcept { expected_.store(work, std::memory_order_relaxed); }

    // Asks the computation to stop; safe from any thread. The computation throws
    // Cancelled at its next report of work, within some hundred microseconds.
    void Cancel() noexcept { cancelled_.store(true, std::memory_order_relaxed); }
    [[nodiscard]] bool IsCancelled() const noexcept { return cancelled_.load(std::memory_order_relaxed); }

    // Work just done; safe from several threads. Throws Cancelled after Cancel().
    void Add(double work)
    {
        if (IsCancelled()) {
            throw Cancelled();
        }
        if (share_ == nullptr) {
            return;
        }
        const double done = done_.fetch_add(work, std::memory_order_relaxed) + work;
        const double expected = expected_.load(std::memory_order_relaxed);
        const double part = expected > 0 ? done / expected : 0;
        const auto value = static_cast<std::uint64_t>((part < 1 ? part : 1) * static_cast<double>(Whole));
        std::uint64_t old = share_->load(std::memory_order_relaxed);
        while (value > old && !share_->compare_exchange_weak(old, value, std::memory_order_relaxed)) { }
    }

private:
    std::atomic<std::uint64_t>* share_;
    std::atomic<double> expected_{0};
    std::atomic<double> done_{0};
    std::atomic<bool> cancelled_{false};
};

} // namespace sim
