// Counts of finished games and the figures drawn from them: shares with Wilson
// intervals, mean and median, the result per betting coup with its interval.
#pragma once

#include "play/Game.h"
#include "play/StopReason.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace sim {

// How often each value occurred: counters for a window around an expected centre,
// allocated a page at a time as values arrive, and a map for values outside it, so
// memory follows the values seen (a few pages for a typical run, a few hundred bytes
// when empty) whatever the values are.
class Histogram {
public:
    Histogram(std::int64_t centre, std::int64_t halfWidth);
    Histogram(const Histogram& other);
    Histogram& operator=(const Histogram& other);
    Histogram(Histogram&&) noexcept = default;
    Histogram& operator=(Histogram&&) noexcept = default;
    ~Histogram() = default;

    void Add(std::int64_t value, std::uint64_t count = 1);
    void Merge(const Histogram& other);

    [[nodiscard]] std::uint64_t Total() const noexcept { return total_; }
    // Every value that occurred with its count, in ascending order of value.
    [[nodiscard]] std::vector<std::pair<std::int64_t, std::uint64_t>> Values() const;
    // The median (mean of the two middle values for an even count); none when empty.
    [[nodiscard]] std::optional<double> Median() const;

private:
    static constexpr std::size_t PageSize = 256;
    using Page = std::array<std::uint64_t, PageSize>;

    std::int64_t low_;
    std::int64_t width_;
    std::vector<std::unique_ptr<Page>> pages_;
    std::map<std::int64_t, std::uint64_t> sparse_;
    std::uint64_t total_ = 0;
};

struct Interval {
    double low;
    double high;
};

// 95 % Wilson score interval of a share of `count` in `total` (total > 0); exactly 0
// at the low end for a count of 0, exactly 1 at the high end for a count of total.
Interval WilsonInterval(std::uint64_t count, std::uint64_t total);

inline constexpr double Z95 = 1.959963984540054;

// What a set of finished games adds up to. Every sum is an integer, so merging the
// tallies of several threads gives the same figures in any order.
class Tally {
public:
    explicit Tally(std::int32_t startBalance);

    // A finished game, with the reason its shares are counted under.
    void Add(const Game& game, StopReason reason);
    void Merge(const Tally& other);

    [[nodiscard]] std::uint64_t Games() const noexcept { return games_; }
    [[nodiscard]] std::uint64_t Coups() const noexcept { return coups_; }
    [[nodiscard]] std::uint64_t BettingCoups() const noexcept { return bettingCoups_; }
    [[nodiscard]] std::uint64_t Hits() const noexcept { return hits_; }
    [[nodiscard]] std::uint64_t Stopped(StopReason reason) const noexcept { return stopped_[IndexOf(reason)]; }
    [[nodiscard]] std::optional<double> HitRate() const;
    [[nodiscard]] std::optional<double> MeanCoups() const;
    [[nodiscard]] std::optional<double> MedianCoups() const { return coupsPerGame_.Median(); }
    [[nodiscard]] std::optional<double> MeanFinalBalance() const;
    // Mean of win minus stake over the betting coups, and its 95 % interval from the
    // sample variance (normal approximation: hits given the past are Bernoulli).
    [[nodiscard]] std::optional<double> ResultPerBettingCoup() const;
    [[nodiscard]] std::optional<Interval> ResultPerBettingCoupInterval() const;
    // Final balances of the games counted under one reason.
    [[nodiscard]] const Histogram& FinalBalances(StopReason reason) const { return finalBalances_[IndexOf(reason)]; }

private:
    std::uint64_t games_ = 0;
    std::uint64_t coups_ = 0;
    std::uint64_t bettingCoups_ = 0;
    std::uint64_t hits_ = 0;
    std::int64_t bettingResult_ = 0;
    std::int64_t bettingResultSquares_ = 0;
    std::int64_t finalBalanceSum_ = 0;
    std::array<std::uint64_t, StopReasonCount> stopped_{};
    Histogram coupsPerGame_;
    std::array<Histogram, StopReasonCount> finalBalances_;
};

// The exact expected result of one betting coup: 7 numbers of 37 pay 36 against a
// stake of 7, so 36 * 7 / 37 - 7 = -7/37.
inline constexpr double ExactResultPerBettingCoup = -7.0 / 37.0;
inline constexpr double ExactHitRate = 7.0 / 37.0;

} // namespace sim
