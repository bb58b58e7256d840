#include "stats/Binomial.h"

#include <algorithm>
#include <cmath>

namespace sim {

namespace {

class LogBinomial {
public:
    LogBinomial(std::uint64_t n, double p)
        : n_(static_cast<double>(n))
        , logP_(std::log(p))
        , logQ_(std::log1p(-p))
        , logN_(std::lgamma(n_ + 1))
    {
    }

    // log P(i) for 0 <= i <= n.
    [[nodiscard]] double operator()(std::uint64_t i) const
    {
        const auto x = static_cast<double>(i);
        return logN_ - std::lgamma(x + 1) - std::lgamma(n_ - x + 1) + x * logP_ + (n_ - x) * logQ_;
    }

    // log(P(i + 1) / P(i)).
    [[nodiscard]] double StepUp(std::uint64_t i) const
    {
        const auto x = static_cast<double>(i);
        return std::log(n_ - x) - std::log(x + 1) + logP_ - logQ_;
    }

private:
    double n_;
    double logP_;
    double logQ_;
    double logN_;
};

// Sum of P(i) for i = from, from - 1, ... down to 0 (downward) or up to n, walking
// away from the mode, where the terms only shrink; stops once they no longer count.
double TailSum(const LogBinomial& log, std::uint64_t from, std::uint64_t n, bool downward)
{
    double logTerm = log(from);
    double sum = 0;
    std::uint64_t i = from;
    while (true) {
        const double term = std::exp(logTerm);
        sum += term;
        if (term < sum * 1e-18 || (downward ? i == 0 : i == n)) {
            return sum;
        }
        if (downward) {
            logTerm -= log.StepUp(i - 1);
            --i;
        } else {
            logTerm += log.StepUp(i);
            ++i;
        }
    }
}

} // namespace

double BinomialTwoSidedPValue(std::uint64_t k, std::uint64_t n, double p)
{
    if (p <= 0) {
        return k == 0 ? 1.0 : 0.0;
    }
    if (p >= 1) {
        return k == n ? 1.0 : 0.0;
    }
    const LogBinomial log(n, p);
    const double threshold = log(k) + std::log1p(1e-7);
    const auto mode = std::min(n, static_cast<std::uint64_t>(std::floor((static_cast<double>(n) + 1) * p)));
    if (log(mode) <= threshold) {
        return 1.0;
    }
    double sum = 0;
    // Below the mode P rises: the largest i < mode with P(i) <= P(k), if any.
    if (mode > 0 && log(0) <= threshold) {
        std::uint64_t low = 0; // P(low) <= threshold
        std::uint64_t high = mode; // P(high) > threshold
        while (high - low > 1) {
            const std::uint64_t mid = low + (high - low) / 2;
            (log(mid) <= threshold ? low : high) = mid;
        }
        sum += TailSum(log, low, n, true);
    }
    // Above the mode P falls: the smallest i > mode with P(i) <= P(k), if any.
    if (mode < n && log(n) <= threshold) {
        std::uint64_t low = mode; // P(low) > threshold
        std::uint64_t high = n; // P(high) <= threshold
        while (high - low > 1) {
            const std::uint64_t mid = low + (high - low) / 2;
            (log(mid) <= threshold ? high : low) = mid;
        }
        sum += TailSum(log, high, n, false);
    }
    return std::min(1.0, sum);
}

} // namespace sim
