#include "exact/ExactBand.h"

#include "exact/ExactChain.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <utility>

namespace sim {

using chain::BetRun;
using chain::BetState;
using chain::RuleStates;
using chain::RunStates;

PhaseLengths MeanPhaseLengths(std::int32_t wheel)
{
    // E[d] = 1 + sum_{j<=d} E[j] / W + fresh[d] * E[d + 1] (for d < 6): a small
    // dense system, solved by elimination with partial pivoting.
    const auto w = chain::Weights<double>::Of(wheel);
    constexpr std::size_t N = RunStates;
    std::array<std::array<double, N + 1>, N> a{};
    for (std::size_t d = 0; d < N; ++d) {
        a[d][d] = 1;
        for (std::size_t j = 1; j <= d; ++j) {
            a[d][j] -= w.match;
        }
        if (d < BetRun) {
            a[d][d + 1] -= w.fresh[d];
        }
        a[d][N] = 1;
    }
    for (std::size_t k = 0; k < N; ++k) {
        std::size_t pivot = k;
        for (std::size_t i = k + 1; i < N; ++i) {
            if (std::abs(a[i][k]) > std::abs(a[pivot][k])) {
                pivot = i;
            }
        }
        std::swap(a[k], a[pivot]);
        for (std::size_t i = k + 1; i < N; ++i) {
            const double f = a[i][k] / a[k][k];
            for (std::size_t j = k; j <= N; ++j) {
                a[i][j] -= f * a[k][j];
            }
        }
    }
    std::array<double, N> e{};
    for (std::size_t k = N; k-- > 0;) {
        double s = a[k][N];
        for (std::size_t j = k + 1; j < N; ++j) {
            s -= a[k][j] * e[j];
        }
        e[k] = s / a[k][k];
    }
    double afterHit = 0;
    for (std::size_t j = 1; j < N; ++j) {
        afterHit += e[j];
    }
    return {e[0], afterHit / static_cast<double>(chain::Covered)};
}

double BandWork(std::int64_t distance, std::optional<std::int32_t> maxCoups)
{
    const double width = static_cast<double>(std::max<std::int64_t>(distance, 0) + 1);
    if (maxCoups) {
        return 450.0 * static_cast<double>(*maxCoups) * width;
    }
    return 250.0 * width;
}

namespace {

constexpr std::size_t Quantities = 5; // target, limit, final offset, coups, betting coups
constexpr std::size_t QTarget = 0;
constexpr std::size_t QLimit = 1;
constexpr std::size_t QFinal = 2;
constexpr std::size_t QCoups = 3;
constexpr std::size_t QBetting = 4;

// Rows x of (I - Q) V = r for a standing bet on balance offset x: a hit leads to
// x + 29 after the next bet is placed, a miss to x - 7. Band: 7 below, 29 above.
constexpr std::ptrdiff_t Below = chain::Stake;
constexpr std::ptrdiff_t Above = chain::Win - chain::Stake;
constexpr std::ptrdiff_t Band = Below + Above + 1;

BandFigures SolveUncapped(std::int64_t distance, std::int32_t wheel)
{
    const auto n = static_cast<std::ptrdiff_t>(distance + 1);
    const double p = static_cast<double>(chain::Covered) / wheel;
    const double q = 1 - p;
    const PhaseLengths phase = MeanPhaseLengths(wheel);
    const auto win = static_cast<std::ptrdiff_t>(chain::Win);
    std::vector<double> a(static_cast<std::size_t>(n * Band), 0.0);
    std::vector<std::array<double, Quantities>> r(static_cast<std::size_t>(n));
    auto at = [&a](std::ptrdiff_t i, std::ptrdiff_t j) -> double& {
        return a[static_cast<std::size_t>(i * Band + (j - i + Below))];
    };
    for (std::ptrdiff_t x = 0; x < n; ++x) {
        auto& row = r[static_cast<std::size_t>(x)];
        at(x, x) = 1;
        const bool hitEnds = x + win >= n;
        const bool missEnds = x < Below;
        if (!hitEnds) {
            at(x, x + Above) = -p;
        }
        if (!missEnds) {
            at(x, x - Below) = -q;
        }
        row[QTarget] = hitEnds ? p : 0;
        row[QLimit] = missEnds ? q : 0;
        row[QFinal]
            = (hitEnds ? p * static_cast<double>(x + win) : 0) + (missEnds ? q * static_cast<double>(x - Below) : 0);
        row[QCoups] = 1 + (hitEnds ? 0 : p * phase.afterHit);
        row[QBetting] = 1;
    }
    // Gaussian elimination without pivoting: I - Q is a non-singular M-matrix, so the
    // pivots stay positive and the fill stays inside the band.
    for (std::ptrdiff_t k = 0; k < n; ++k) {
        const double pivot = at(k, k);
        const std::ptrdiff_t lastRow = std::min(n - 1, k + Below);
        const std::ptrdiff_t lastCol = std::min(n - 1, k + Above);
        for (std::ptrdiff_t i = k + 1; i <= lastRow; ++i) {
            const double lik = at(i, k);
            if (lik == 0) {
                continue;
            }
            const double f = lik / pivot;
            for (std::ptrdiff_t j = k + 1; j <= lastCol; ++j) {
                at(i, j) -= f * at(k, j);
            }
            for (std::size_t c = 0; c < Quantities; ++c) {
                r[static_cast<std::size_t>(i)][c] -= f * r[static_cast<std::size_t>(k)][c];
            }
        }
    }
    for (std::ptrdiff_t k = n; k-- > 0;) {
        auto& row = r[static_cast<std::size_t>(k)];
        const std::ptrdiff_t lastCol = std::min(n - 1, k + Above);
        for (std::ptrdiff_t j = k + 1; j <= lastCol; ++j) {
            const double akj = at(k, j);
            if (akj != 0) {
                for (std::size_t c = 0; c < Quantities; ++c) {
                    row[c] -= akj * r[static_cast<std::size_t>(j)][c];
                }
            }
        }
        for (std::size_t c = 0; c < Quantities; ++c) {
            row[c] /= at(k, k);
        }
    }
    // From a reset: the first bet is placed on the start balance, then the bet chain.
    BandFigures f;
    const auto size = static_cast<std::size_t>(n);
    f.target.resize(size);
    f.limit.resize(size);
    f.finalOffset.resize(size);
    f.coups.resize(size);
    f.bettingCoups.resize(size);
    for (std::ptrdiff_t x = 0; x < n; ++x) {
        const auto i = static_cast<std::size_t>(x);
        if (x < Below) {
            f.target[i] = 0;
            f.limit[i] = 1;
            f.finalOffset[i] = static_cast<double>(x - Below);
            f.coups[i] = phase.first;
            f.bettingCoups[i] = 0;
        } else {
            const auto& v = r[static_cast<std::size_t>(x - Below)];
            f.target[i] = v[QTarget];
            f.limit[i] = v[QLimit];
            f.finalOffset[i] = v[QFinal];
            f.coups[i] = phase.first + v[QCoups];
            f.bettingCoups[i] = v[QBetting];
        }
    }
    return f;
}

// Backward induction over the remaining coups, all nine rule states.
BandFigures SolveCapped(std::int64_t distance, std::int32_t wheel, std::int32_t maxCoups)
{
    const auto n = static_cast<std::size_t>(distance + 1);
    const auto w = chain::Weights<double>::Of(wheel);
    const auto stake = static_cast<std::size_t>(chain::Stake);
    const auto win = static_cast<std::size_t>(chain::Win);
    // v[q][s * n + x]: value of quantity q with s's rule state on offset x.
    std::array<std::vector<double>, Quantities> cur;
    std::array<std::vector<double>, Quantities> next;
    for (std::size_t qi = 0; qi < Quantities; ++qi) {
        cur[qi].assign(RuleStates * n, 0.0);
        next[qi].assign(RuleStates * n, 0.0);
    }
    for (std::size_t s = 0; s < RuleStates; ++s) {
        for (std::size_t x = 0; x < n; ++x) {
            cur[QFinal][s * n + x] = static_cast<double>(x);
        }
    }
    for (std::int32_t k = 0; k < maxCoups; ++k) {
        for (std::size_t qi = 0; qi < Quantities; ++qi) {
            const std::vector<double>& c = cur[qi];
            std::vector<double>& o = next[qi];
            for (std::size_t x = 0; x < n; ++x) {
                // The value after a stake from x, and after a hit from x.
                double afterStake = 0;
                if (x >= stake) {
                    afterStake = c[BetState * n + x - stake];
                } else if (qi == QLimit) {
                    afterStake = 1;
                } else if (qi == QFinal) {
                    afterStake = static_cast<double>(x) - static_cast<double>(stake);
                }
                double afterHit = 0;
                if (x + win < n) {
                    for (std::size_t j = 1; j < RunStates; ++j) {
                        afterHit += c[j * n + x + win];
                    }
                    afterHit *= w.match;
                } else if (qi == QTarget) {
                    afterHit = static_cast<double>(chain::Covered) * w.match;
                } else if (qi == QFinal) {
                    afterHit = static_cast<double>(chain::Covered) * w.match * static_cast<double>(x + win);
                }
                const double reward = qi == QCoups ? 1.0 : 0.0;
                double matches = 0; // sum of the values of runs 1..d, built up with d
                for (std::size_t d = 0; d < RunStates; ++d) {
                    if (d > 0) {
                        matches += c[d * n + x];
                    }
                    const double fresh = d < BetRun ? c[(d + 1) * n + x] : afterStake;
                    o[d * n + x] = reward + w.match * matches + w.fresh[d] * fresh;
                }
                o[BetState * n + x] = reward + (qi == QBetting ? 1.0 : 0.0) + afterHit + w.miss * afterStake;
            }
        }
        std::swap(cur, next);
    }
    BandFigures f;
    auto take = [&](std::size_t qi) {
        return std::vector<double>(cur[qi].begin(), cur[qi].begin() + static_cast<std::ptrdiff_t>(n));
    };
    f.target = take(QTarget);
    f.limit = take(QLimit);
    f.finalOffset = take(QFinal);
    f.coups = take(QCoups);
    f.bettingCoups = take(QBetting);
    return f;
}

} // namespace

BandFigures SolveBand(std::int64_t distance, std::int32_t wheel, std::optional<std::int32_t> maxCoups)
{
    CheckWheel(wheel);
    if (maxCoups) {
        return SolveCapped(distance, wheel, *maxCoups);
    }
    return SolveUncapped(distance, wheel);
}

} // namespace sim
