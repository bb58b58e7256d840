#include "stats/Statistics.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace sim {

Histogram::Histogram(std::int64_t centre, std::int64_t halfWidth)
    : low_(centre - halfWidth)
    , width_(2 * halfWidth + 1)
    , pages_((static_cast<std::size_t>(width_) + PageSize - 1) / PageSize)
{
}

Histogram::Histogram(const Histogram& other)
    : low_(other.low_)
    , width_(other.width_)
    , pages_(other.pages_.size())
    , sparse_(other.sparse_)
    , total_(other.total_)
{
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        if (other.pages_[i]) {
            pages_[i] = std::make_unique<Page>(*other.pages_[i]);
        }
    }
}

Histogram& Histogram::operator=(const Histogram& other)
{
    if (this != &other) {
        Histogram copy(other);
        *this = std::move(copy);
    }
    return *this;
}

void Histogram::Add(std::int64_t value, std::uint64_t count)
{
    const std::int64_t offset = value - low_;
    if (offset >= 0 && offset < width_) {
        auto& page = pages_[static_cast<std::size_t>(offset) / PageSize];
        if (!page) {
            page = std::make_unique<Page>();
        }
        (*page)[static_cast<std::size_t>(offset) % PageSize] += count;
    } else {
        sparse_[value] += count;
    }
    total_ += count;
}

void Histogram::Merge(const Histogram& other)
{
    for (const auto& [value, count] : other.Values()) {
        Add(value, count);
    }
}

std::vector<std::pair<std::int64_t, std::uint64_t>> Histogram::Values() const
{
    std::vector<std::pair<std::int64_t, std::uint64_t>> values;
    auto sparse = sparse_.begin();
    for (; sparse != sparse_.end() && sparse->first < low_; ++sparse) {
        values.emplace_back(*sparse);
    }
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        if (!pages_[i]) {
            continue;
        }
        for (std::size_t j = 0; j < PageSize; ++j) {
            if ((*pages_[i])[j] != 0) {
                values.emplace_back(low_ + static_cast<std::int64_t>(i * PageSize + j), (*pages_[i])[j]);
            }
        }
    }
    values.insert(values.end(), sparse, sparse_.end());
    return values;
}

std::optional<double> Histogram::Median() const
{
    if (total_ == 0) {
        return std::nullopt;
    }
    // Positions of the two middle values, counted from 0; equal for an odd total.
    const std::uint64_t lowerRank = (total_ - 1) / 2;
    const std::uint64_t upperRank = total_ / 2;
    std::optional<std::int64_t> lower;
    std::uint64_t seen = 0;
    for (const auto& [value, count] : Values()) {
        seen += count;
        if (!lower && seen > lowerRank) {
            lower = value;
        }
        if (seen > upperRank) {
            return (static_cast<double>(*lower) + static_cast<double>(value)) / 2.0;
        }
    }
    return std::nullopt; // not reached: the counts add up to total_
}

Interval WilsonInterval(std::uint64_t count, std::uint64_t total)
{
    const double n = static_cast<double>(total);
    const double p = static_cast<double>(count) / n;
    const double z2 = Z95 * Z95;
    const double denominator = 1.0 + z2 / n;
    const double centre = (p + z2 / (2.0 * n)) / denominator;
    const double half = Z95 / denominator * std::sqrt(p * (1.0 - p) / n + z2 / (4.0 * n * n));
    // At the ends the bound is 0 or 1 exactly; the formula leaves a rounding residue.
    return {count == 0 ? 0.0 : std::max(0.0, centre - half), count == total ? 1.0 : std::min(1.0, centre + half)};
}

namespace {

// Final balances cluster around the start; coup counts start at 1.
constexpr std::int64_t BalanceWindow = 4096;
constexpr std::int64_t CoupWindow = 4096;

// A sum divided by a count, or none for a count of zero.
template <class Sum> std::optional<double> Mean(Sum sum, std::uint64_t count)
{
    if (count == 0) {
        return std::nullopt;
    }
    return static_cast<double>(sum) / static_cast<double>(count);
}

template <std::size_t... Index>
std::array<Histogram, sizeof...(Index)> BalanceHistograms(std::int32_t start, std::index_sequence<Index...>)
{
    return {((void)Index, Histogram(start, BalanceWindow))...};
}

} // namespace

Tally::Tally(std::int32_t startBalance)
    : coupsPerGame_(CoupWindow, CoupWindow)
    , finalBalances_(BalanceHistograms(startBalance, std::make_index_sequence<StopReasonCount>{}))
{
}

void Tally::Add(const Game& game, StopReason reason)
{
    ++games_;
    coups_ += static_cast<std::uint64_t>(game.Coups());
    bettingCoups_ += static_cast<std::uint64_t>(game.BettingCoups());
    hits_ += static_cast<std::uint64_t>(game.Hits());
    bettingResult_ += game.BettingResult();
    bettingResultSquares_ += game.BettingResultSquares();
    finalBalanceSum_ += game.State().Balance;
    ++stopped_[IndexOf(reason)];
    coupsPerGame_.Add(game.Coups());
    finalBalances_[IndexOf(reason)].Add(game.State().Balance);
}

void Tally::Merge(const Tally& other)
{
    games_ += other.games_;
    coups_ += other.coups_;
    bettingCoups_ += other.bettingCoups_;
    hits_ += other.hits_;
    bettingResult_ += other.bettingResult_;
    bettingResultSquares_ += other.bettingResultSquares_;
    finalBalanceSum_ += other.finalBalanceSum_;
    for (std::size_t i = 0; i < StopReasonCount; ++i) {
        stopped_[i] += other.stopped_[i];
        finalBalances_[i].Merge(other.finalBalances_[i]);
    }
    coupsPerGame_.Merge(other.coupsPerGame_);
}

std::optional<double> Tally::HitRate() const
{
    return Mean(hits_, bettingCoups_);
}

std::optional<double> Tally::MeanCoups() const
{
    return Mean(coups_, games_);
}

std::optional<double> Tally::MeanFinalBalance() const
{
    return Mean(finalBalanceSum_, games_);
}

std::optional<double> Tally::ResultPerBettingCoup() const
{
    return Mean(bettingResult_, bettingCoups_);
}

std::optional<Interval> Tally::ResultPerBettingCoupInterval() const
{
    if (bettingCoups_ < 2) {
        return std::nullopt;
    }
    const double n = static_cast<double>(bettingCoups_);
    const double mean = static_cast<double>(bettingResult_) / n;
    const double variance = std::max(0.0, (static_cast<double>(bettingResultSquares_) - n * mean * mean) / (n - 1.0));
    const double half = Z95 * std::sqrt(variance / n);
    return Interval{mean - half, mean + half};
}

} // namespace sim
