// The finished games of a restarted backtest against the exact chance of the target:
// the share that reached it, its two-sided binomial p-value, and the mean result.
// Counted game by game, so memory does not grow with the games.
#pragma once

#include "play/StopReason.h"

#include <array>
#include <cstdint>
#include <optional>

namespace sim {

class RestartComparison {
public:
    explicit RestartComparison(std::int32_t startBalance)
        : start_(startBalance)
    {
    }

    // A game that ended with `stop` and `finalBalance`. The unfinished last game of a
    // file (End) is counted apart: its end says nothing about the rule.
    void Add(StopReason stop, std::int32_t finalBalance);

    [[nodiscard]] std::uint64_t Finished() const noexcept { return finished_; }
    [[nodiscard]] std::uint64_t Targets() const noexcept { return targets_; }
    // The games counted, finished or not, by how they ended.
    [[nodiscard]] const std::array<std::uint64_t, StopReasonCount>& Stopped() const noexcept { return stopped_; }

    // None without finished games.
    [[nodiscard]] std::optional<double> TargetShare() const;
    [[nodiscard]] std::optional<double> MeanResult() const; // final balance minus start
    // How likely a count of targets at least as far from the expected one is, when
    // each finished game reaches the target with `targetChance`.
    [[nodiscard]] std::optional<double> PValue(double targetChance) const;

private:
    std::int32_t start_;
    std::uint64_t finished_ = 0;
    std::uint64_t targets_ = 0;
    std::int64_t resultSum_ = 0;
    std::array<std::uint64_t, StopReasonCount> stopped_{};
};

} // namespace sim
