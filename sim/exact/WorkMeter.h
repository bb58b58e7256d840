// How far an exact computation has come, for a progress bar: the operations done
// against the operations expected, published as millionths of the whole.
#pragma once

#include <atomic>
#include <cstdint>

namespace sim {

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

    // Work just done; safe from several threads.
    void Add(double work) noexcept
    {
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
};

} // namespace sim
