#include "stats/RestartComparison.h"

#include "stats/Binomial.h"

namespace sim {

void RestartComparison::Add(StopReason stop, std::int32_t finalBalance)
{
    ++stopped_[IndexOf(stop)];
    if (stop == StopReason::End) {
        return;
    }
    ++finished_;
    targets_ += stop == StopReason::Target ? 1 : 0;
    resultSum_ += std::int64_t{finalBalance} - start_;
}

std::optional<double> RestartComparison::TargetShare() const
{
    if (finished_ == 0) {
        return std::nullopt;
    }
    return static_cast<double>(targets_) / static_cast<double>(finished_);
}

std::optional<double> RestartComparison::MeanResult() const
{
    if (finished_ == 0) {
        return std::nullopt;
    }
    return static_cast<double>(resultSum_) / static_cast<double>(finished_);
}

std::optional<double> RestartComparison::PValue(double targetChance) const
{
    if (finished_ == 0) {
        return std::nullopt;
    }
    return BinomialTwoSidedPValue(targets_, finished_, targetChance);
}

} // namespace sim
