#include "exact/ExactBand.h"

#include "exact/ExactChain.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <utility>

namespace sim {

using chain::BetState;
using chain::Move;
using chain::Rule;
using chain::RuleStates;
using chain::RunStates;

PhaseLengths MeanPhaseLengths(std::int32_t wheel)
{
    // E[d] = 1 + sum over the rule's moves from run d to runs t of weight * E[t]
    // (a move that places the bet ends the phase): a small dense system, solved by
    // elimination with partial pivoting.
    const auto w = chain::Weights<double>::Of(wheel);
    constexpr std::size_t N = RunStates;
    std::array<std::array<double, N + 1>, N> a{};
    for (std::size_t d = 0; d < N; ++d) {
        a[d][d] = 1;
        a[d][N] = 1;
    }
    for (const Move& m : Rule) {
        if (m.from < N && m.toLast < N) {
            for (std::size_t t = m.to; t <= m.toLast; ++t) {
                a[m.from][t] -= w.Of(m);
            }
        }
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
    // After a hit: the runs the hit moves leave, weighted by their chances.
    double afterHit = 0;
    double hit = 0;
    for (const Move& m : Rule) {
        if (m.from == BetState && m.toLast < N) {
            for (std::size_t t = m.to; t <= m.toLast; ++t) {
                afterHit += w.Of(m) * e[t];
                hit += w.Of(m);
            }
        }
    }
    return {e[0], afterHit / hit};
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

// Rows eliminated between two reports to the meter.
constexpr std::ptrdiff_t RowsPerReport = 4096;
constexpr double UncappedWorkPerRow = 250;
constexpr double CappedWorkPerCell = 450; // per balance and coup

BandFigures SolveUncapped(std::int64_t distance, WorkMeter* meter)
{
    const auto n = static_cast<std::ptrdiff_t>(distance + 1);
    const chain::BetChain bet = chain::BetChain::Of(PlayerWheel);
    const double p = bet.hit;
    const double q = bet.miss;
    const PhaseLengths phase = MeanPhaseLengths(PlayerWheel);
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
        if (meter != nullptr && k % RowsPerReport == RowsPerReport - 1) {
            meter->Add(UncappedWorkPerRow * RowsPerReport / 2);
        }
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
        if (meter != nullptr && k % RowsPerReport == 0) {
            meter->Add(UncappedWorkPerRow * RowsPerReport / 2);
        }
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

// The values are kept for the offsets a move can reach, -7 .. distance + 36: those
// beyond the levels hold what a game ended there is worth and never change, so
// every move reads its targets alike (a hit ended at the target counts once for
// each of the seven runs it could have left, as its weight is that of one number).
constexpr std::ptrdiff_t PadBelow = chain::Stake;
constexpr std::ptrdiff_t PadAbove = chain::Win;

// What quantity q is worth on offset y: for a game ended beyond a level, or at
// the start of the induction (no coup left) inside the band.
double Initial(std::size_t q, std::ptrdiff_t y, std::ptrdiff_t width)
{
    switch (q) {
    case QTarget:
        return y >= width ? 1 : 0;
    case QLimit:
        return y < 0 ? 1 : 0;
    case QFinal:
        return static_cast<double>(y);
    default:
        return 0;
    }
}

// Whether move i sums over its targets in the running sum: when it has several, or
// when the next move goes on from its sum.
constexpr bool UsesSum(std::size_t i)
{
    return Rule[i].Targets() > 1 || (i + 1 < Rule.size() && chain::ExtendsPrevious(i + 1));
}

// The induction takes the moves state by state: a move that goes on from the sum of
// the move before it in the table must come right after that move in this order too.
constexpr bool SumsGoOnInStateOrder()
{
    std::size_t previous = Rule.size();
    for (std::size_t s = 0; s < RuleStates; ++s) {
        for (std::size_t i = 0; i < Rule.size(); ++i) {
            if (Rule[i].from != s || !UsesSum(i)) {
                continue;
            }
            if (chain::ExtendsPrevious(i) && previous != i - 1) {
                return false;
            }
            previous = i;
        }
    }
    return true;
}
static_assert(SumsGoOnInStateOrder());

// The value of quantity Q with one more coup to go on offset x, for every rule
// state, from the values `c` with the coups left so far (rows of `stride` values
// from offset -PadBelow), through every move of the rule. A move whose targets
// extend those of the move before it goes on from that move's sum over them.
template <std::size_t Q>
void InductionAt(const double* c, double* o, std::size_t stride, std::ptrdiff_t x, const chain::Weights<double>& w)
{
    const auto at = static_cast<std::size_t>(x + PadBelow);
    double targets = 0;
    chain::ForEachState([&](auto s) {
        constexpr std::size_t S = decltype(s)::value;
        // Every coup counts for the coups, one with a standing bet for the betting coups.
        double value = Q == QCoups || (Q == QBetting && S == BetState) ? 1.0 : 0.0;
        chain::ForEachMove([&](auto i) {
            constexpr std::size_t I = decltype(i)::value;
            constexpr Move M = Rule[I];
            if constexpr (M.from == S) {
                const auto y = static_cast<std::size_t>(x + PadBelow + static_cast<std::ptrdiff_t>(M.balance));
                if constexpr (!UsesSum(I)) {
                    value += w.Of(M) * c[M.to * stride + y];
                } else {
                    constexpr std::size_t First = chain::ExtendsPrevious(I) ? Rule[I - 1].toLast + 1 : M.to;
                    if constexpr (!chain::ExtendsPrevious(I)) {
                        targets = 0;
                    }
                    for (std::size_t t = First; t <= M.toLast; ++t) {
                        targets += c[t * stride + y];
                    }
                    value += w.Of(M) * targets;
                }
            }
        });
        o[S * stride + at] = value;
    });
}

template <std::size_t Q>
void InductionStep(const std::array<std::vector<double>, Quantities>& cur,
    std::array<std::vector<double>, Quantities>& next, std::size_t stride, std::ptrdiff_t width,
    const chain::Weights<double>& w)
{
    for (std::ptrdiff_t x = 0; x < width; ++x) {
        InductionAt<Q>(cur[Q].data(), next[Q].data(), stride, x, w);
    }
}

// Backward induction over the remaining coups, all nine rule states.
BandFigures SolveCapped(std::int64_t distance, std::int32_t maxCoups, WorkMeter* meter)
{
    const auto n = static_cast<std::size_t>(distance + 1);
    const auto width = static_cast<std::ptrdiff_t>(n);
    const std::size_t stride = n + PadBelow + PadAbove;
    const auto w = chain::Weights<double>::Of(PlayerWheel);
    // v[q][s * stride + PadBelow + x]: value of quantity q with s's rule state on offset x.
    std::array<std::vector<double>, Quantities> cur;
    std::array<std::vector<double>, Quantities> next;
    for (std::size_t qi = 0; qi < Quantities; ++qi) {
        cur[qi].assign(RuleStates * stride, 0.0);
        for (std::size_t s = 0; s < RuleStates; ++s) {
            for (std::ptrdiff_t y = -PadBelow; y < width + PadAbove; ++y) {
                cur[qi][s * stride + static_cast<std::size_t>(y + PadBelow)] = Initial(qi, y, width);
            }
        }
        next[qi] = cur[qi];
    }
    for (std::int32_t k = 0; k < maxCoups; ++k) {
        InductionStep<QTarget>(cur, next, stride, width, w);
        InductionStep<QLimit>(cur, next, stride, width, w);
        InductionStep<QFinal>(cur, next, stride, width, w);
        InductionStep<QCoups>(cur, next, stride, width, w);
        InductionStep<QBetting>(cur, next, stride, width, w);
        std::swap(cur, next);
        if (meter != nullptr) {
            meter->Add(CappedWorkPerCell * static_cast<double>(n));
        }
    }
    BandFigures f;
    auto take = [&](std::size_t qi) {
        const auto first = cur[qi].begin() + PadBelow;
        return std::vector<double>(first, first + width);
    };
    f.target = take(QTarget);
    f.limit = take(QLimit);
    f.finalOffset = take(QFinal);
    f.coups = take(QCoups);
    f.bettingCoups = take(QBetting);
    return f;
}

} // namespace

double BandWork(std::int64_t distance, std::optional<std::int32_t> maxCoups)
{
    const double width = static_cast<double>(std::max<std::int64_t>(distance, 0) + 1);
    if (maxCoups) {
        return CappedWorkPerCell * static_cast<double>(std::max(*maxCoups, 0)) * width;
    }
    return UncappedWorkPerRow * width;
}

double BandFiguresBytes(std::int64_t distance)
{
    return 5.0 * sizeof(double) * static_cast<double>(std::max<std::int64_t>(distance, 0) + 1);
}

double BandBytes(std::int64_t distance, std::optional<std::int32_t> maxCoups)
{
    const double width = static_cast<double>(std::max<std::int64_t>(distance, 0) + 1);
    // Capped: the values of every quantity and rule state, twice. Uncapped: the band
    // of the matrix and the right-hand sides.
    if (maxCoups) {
        const double rows = 2.0 * Quantities * RuleStates;
        return rows * sizeof(double) * (width + PadBelow + PadAbove) + BandFiguresBytes(distance);
    }
    return (Band + Quantities) * sizeof(double) * width + BandFiguresBytes(distance);
}

BandFigures SolveBand(std::int64_t distance, std::optional<std::int32_t> maxCoups, WorkMeter* meter)
{
    if (maxCoups) {
        return SolveCapped(distance, *maxCoups, meter);
    }
    return SolveUncapped(distance, meter);
}

} // namespace sim
