#include "exact/Exact.h"

#include "exact/ExactBand.h"
#include "exact/ExactLimits.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <string>

namespace sim {

namespace {

constexpr std::int64_t Int32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t Int32Max = std::numeric_limits<std::int32_t>::max();

// The joint distribution of coups and betting coups under a cap is computed up to
// this much work, and left out beyond it.
constexpr double MaxJointWork = 3e9;
// Without a cap the undecided probability falls below 1e-12 within some ten times
// the mean length of the longest games (those from the least favourable start in
// the band); a walk that has not finished by far more is stopped.
constexpr double TailSteps = 10;
constexpr double HardTailSteps = 100;
// Coups walked between two reports to the meter.
constexpr std::size_t StepsPerReport = 64;

bool InInt32(std::int64_t value) noexcept
{
    return value >= Int32Min && value <= Int32Max;
}

std::int64_t MedianOf(const std::vector<double>& distribution)
{
    double sum = 0;
    for (std::size_t k = 0; k < distribution.size(); ++k) {
        sum += distribution[k];
        if (sum >= 0.5) {
            return static_cast<std::int64_t>(k);
        }
    }
    return static_cast<std::int64_t>(distribution.size()) - 1;
}

double MeanOf(const std::vector<double>& distribution)
{
    double sum = 0;
    for (std::size_t k = 0; k < distribution.size(); ++k) {
        sum += static_cast<double>(k) * distribution[k];
    }
    return sum;
}

// A game decided at its first coup: the starting balance already lies beyond a level.
ExactResult DecidedAtOnce(std::int64_t start, StopReason reason)
{
    ExactResult r;
    r.stopped[static_cast<std::size_t>(reason)] = 1;
    r.meanCoups = reason == StopReason::Cap ? 0 : 1;
    r.medianCoups = reason == StopReason::Cap ? 0 : 1;
    r.medianBettingCoups = 0;
    r.coups.assign(static_cast<std::size_t>(r.medianCoups) + 1, 0.0);
    r.coups.back() = 1;
    r.bettingCoups = {1.0};
    r.lowestBalance = start;
    r.finalBalances = {1.0};
    r.meanFinalBalance = static_cast<double>(start);
    return r;
}

// Betting coups without a cap: one step per betting coup on the balance alone (the
// coups without a bet between a hit and the next bet do not move the balance).
std::vector<double> BettingCoupsUncapped(
    std::int64_t width, std::int64_t startOffset, double tolerance, std::size_t maxSteps, double& undecided)
{
    std::vector<double> out;
    if (startOffset < chain::Stake) {
        out.push_back(1.0);
        return out;
    }
    const auto n = static_cast<std::size_t>(width);
    const chain::BetChain bet = chain::BetChain::Of(PlayerWheel);
    const auto stake = static_cast<std::size_t>(chain::Stake);
    const auto win = static_cast<std::size_t>(chain::Win);
    std::vector<double> m(n, 0.0);
    std::vector<double> next(n, 0.0);
    m[static_cast<std::size_t>(startOffset) - stake] = 1;
    out.push_back(0.0);
    double left = 1;
    while (left >= tolerance) {
        if (out.size() > maxSteps) {
            RefuseTime(false);
        }
        std::fill(next.begin(), next.end(), 0.0);
        double ended = 0;
        for (std::size_t x = 0; x < n; ++x) {
            if (x + win < n) {
                next[x + win - stake] += bet.hit * m[x];
            } else {
                ended += bet.hit * m[x];
            }
            if (x >= stake) {
                next[x - stake] += bet.miss * m[x];
            } else {
                ended += bet.miss * m[x];
            }
        }
        std::swap(m, next);
        out.push_back(ended);
        left = 0;
        for (const double v : m) {
            left += v;
        }
    }
    undecided = std::max(undecided, left);
    return out;
}

double BettingCoupsCappedBytes(std::int64_t width, std::int32_t maxCoups)
{
    const double layers = static_cast<double>(maxCoups) + 1;
    return layers * (chain::Walk<double>::Bytes(width) + sizeof(double));
}

// Betting coups under a cap: one layer of the chain per count of betting coups so
// far. Mass on a standing bet moves up one layer before each coup, as that coup
// is a betting coup whatever it brings.
std::vector<double> BettingCoupsCapped(
    std::int64_t width, std::int64_t startOffset, std::int32_t maxCoups, WorkMeter* meter, double stepWork)
{
    const auto w = chain::Weights<double>::Of(PlayerWheel);
    const auto layers = static_cast<std::size_t>(maxCoups) + 1;
    std::vector<chain::Walk<double>> walk;
    walk.reserve(layers);
    for (std::size_t c = 0; c < layers; ++c) {
        walk.emplace_back(width, w);
    }
    walk[0].Put(0, startOffset, 1.0);
    std::vector<double> out(layers, 0.0);
    const auto n = static_cast<std::size_t>(width);
    for (std::int32_t k = 1; k <= maxCoups; ++k) {
        const auto top = static_cast<std::size_t>(k);
        for (std::size_t c = top; c-- > 0;) {
            double* from = walk[c].MutableState(chain::BetState);
            double* to = walk[c + 1].MutableState(chain::BetState);
            for (std::size_t x = 0; x < n; ++x) {
                to[x] += from[x];
                from[x] = 0;
            }
        }
        for (std::size_t c = 0; c <= top; ++c) {
            walk[c].Step([&out, c](StopReason, std::ptrdiff_t, double amount) { out[c] += amount; });
        }
        if (meter != nullptr) {
            meter->Add(stepWork * static_cast<double>(top + 1));
        }
    }
    for (std::size_t c = 0; c < layers; ++c) {
        out[c] += walk[c].Total();
    }
    while (out.size() > 1 && out.back() == 0) {
        out.pop_back();
    }
    return out;
}

// How the walk over coups is bounded: by the cap it walks to, or by the band's
// solution, whose mean lengths tell how long the distributions need to be followed
// (their tails fall off geometrically on the scale of the longest mean length).
struct WalkPlan {
    std::optional<BandFigures> band;
    std::size_t maxSteps = 0;
};

// Solves the band and plans the walk without a cap; ExactError when either would
// take minutes or too much memory. A game from the middle of the band needs at
// least distance / 72 coups (a coup moves the balance by at most 36), so the walk
// can be judged too long before the band's solution is sized and allocated.
WalkPlan PlanUncapped(std::int64_t distance, double walkCost, double walkBytes, WorkMeter* meter)
{
    const double shortest = static_cast<double>(distance) / static_cast<double>(2 * MaxBalanceStep);
    if (BandWork(distance, std::nullopt) > MaxExactWork || walkCost * TailSteps * shortest > MaxExactWork) {
        RefuseTime(false);
    }
    CheckMemory(BandBytes(distance, std::nullopt), false);
    if (meter != nullptr) {
        meter->Expect(BandWork(distance, std::nullopt) + walkCost * TailSteps * std::max(shortest, 100.0));
    }
    WalkPlan plan;
    plan.band = SolveBand(distance, std::nullopt, meter);
    const double longest = *std::max_element(plan.band->coups.begin(), plan.band->coups.end());
    if (walkCost * TailSteps * longest > MaxExactWork) {
        RefuseTime(false);
    }
    plan.maxSteps = static_cast<std::size_t>(HardTailSteps * longest + 1000.0);
    // The walk with its distribution of coups, the betting coups' walk with theirs.
    CheckMemory(
        BandFiguresBytes(distance) + walkBytes + 2.0 * sizeof(double) * static_cast<double>(plan.maxSteps), false);
    if (meter != nullptr) {
        meter->Expect(BandWork(distance, std::nullopt) + walkCost * TailSteps * longest);
    }
    return plan;
}

} // namespace

Levels LevelsOf(const GameSettings& settings)
{
    Levels levels;
    levels.target = std::int64_t{settings.start} + settings.target;
    levels.loss = std::int64_t{settings.start} - settings.limit;
    if (!InInt32(levels.target) || !InInt32(levels.loss) || !InInt32(levels.target + chain::Win)
        || !InInt32(levels.loss - chain::Stake)) {
        throw ExactError("Anfangssaldo " + std::to_string(settings.start) + ", Gewinnvorgabe "
            + std::to_string(settings.target) + " und maximaler Verlust " + std::to_string(settings.limit)
            + " führen aus dem 32-Bit-Bereich");
    }
    return levels;
}

ExactResult ComputeExact(const ExactOptions& options, WorkMeter* meter)
{
    const Levels levels = LevelsOf(options.game);
    const std::int64_t start = options.game.start;
    const std::optional<std::int32_t> cap = options.maxCoups;
    if (cap && *cap <= 0) {
        return DecidedAtOnce(start, StopReason::Cap);
    }
    if (start > levels.target) {
        return DecidedAtOnce(start, StopReason::Target);
    }
    if (start < levels.loss) {
        return DecidedAtOnce(start, StopReason::Limit);
    }
    const std::int64_t distance = levels.target - levels.loss;
    const std::int64_t width = distance + 1;
    const std::int64_t startOffset = start - levels.loss;
    const double walkCost = 30.0 * static_cast<double>(width);
    // The walk, and the distribution of final balances.
    const double walkBytes
        = chain::Walk<double>::Bytes(width) + sizeof(double) * static_cast<double>(width + chain::Stake + chain::Win);

    // A cap is walked to when that is affordable; otherwise, and without a cap, the
    // walk follows the games until less than the tolerance is left undecided, and a
    // cap that they reach before that is still a cap.
    WalkPlan plan;
    if (cap) {
        const double capWork = walkCost * static_cast<double>(*cap);
        const double capBytes = walkBytes + sizeof(double) * (static_cast<double>(*cap) + 1);
        if (capWork <= MaxExactWork && capBytes <= MaxExactBytes) {
            plan.maxSteps = static_cast<std::size_t>(*cap);
            if (meter != nullptr) {
                meter->Expect(capWork);
            }
        } else {
            try {
                plan = PlanUncapped(distance, walkCost, walkBytes, meter);
            } catch (const ExactError&) {
                // The request names a cap: its own cost is the reason.
                CheckMemory(capBytes, false);
                RefuseTime(false);
            }
        }
    } else {
        plan = PlanUncapped(distance, walkCost, walkBytes, meter);
    }

    ExactResult r;
    chain::Walk<double> walk(width, chain::Weights<double>::Of(PlayerWheel));
    walk.Put(0, startOffset, 1.0);
    r.lowestBalance = levels.loss - chain::Stake;
    const std::int64_t balanceBase = chain::Stake; // offset from the loss level to index
    std::vector<double> balances(static_cast<std::size_t>(width + chain::Stake + chain::Win), 0.0);
    std::array<double, StopReasonCount> stopped{};
    r.coups.push_back(0.0);
    double bettingSum = 0;
    double left = 1;
    bool capReached = false;
    // Whether the walk may end once the tolerance is reached (a band solution for the
    // exact means can be had); a walk to an affordable cap may always go on to it.
    bool toleranceEnds = plan.band.has_value();
    if (!toleranceEnds && BandWork(distance, std::nullopt) <= MaxExactWork
        && BandBytes(distance, std::nullopt) + walkBytes <= MaxExactBytes) {
        toleranceEnds = true;
    }
    for (std::size_t k = 1;; ++k) {
        if (plan.band && k > plan.maxSteps) {
            RefuseTime(false);
        }
        bettingSum += walk.StateTotal(chain::BetState);
        double ended = 0;
        walk.Step([&](StopReason reason, std::ptrdiff_t offset, double amount) {
            stopped[static_cast<std::size_t>(reason)] += amount;
            balances[static_cast<std::size_t>(offset + balanceBase)] += amount;
            ended += amount;
        });
        r.coups.push_back(ended);
        if (meter != nullptr && k % StepsPerReport == 0) {
            meter->Add(walkCost * StepsPerReport);
        }
        if (cap && k == static_cast<std::size_t>(*cap)) {
            for (std::size_t s = 0; s < chain::RuleStates; ++s) {
                const double* m = walk.State(s);
                for (std::size_t x = 0; x < walk.Width(); ++x) {
                    balances[x + static_cast<std::size_t>(balanceBase)] += m[x];
                }
            }
            const double capped = walk.Total();
            stopped[static_cast<std::size_t>(StopReason::Cap)] = capped;
            r.coups.back() += capped;
            capReached = true;
            break;
        }
        if (toleranceEnds && k % 8 == 0) {
            left = walk.Total();
            if (left < options.tolerance) {
                break;
            }
        }
    }
    r.medianCoups = MedianOf(r.coups);
    if (capReached) {
        r.stopped = stopped;
        r.meanCoups = MeanOf(r.coups);
        r.meanBettingCoups = bettingSum;
        double balanceSum = 0;
        for (std::size_t i = 0; i < balances.size(); ++i) {
            balanceSum += balances[i] * static_cast<double>(r.lowestBalance + static_cast<std::int64_t>(i));
        }
        r.meanFinalBalance = balanceSum;
        const double m = static_cast<double>(*cap);
        const double jointWork = m * m / 2 * walkCost;
        if (options.bettingCoupsWithCap && jointWork <= MaxJointWork
            && walkBytes + BettingCoupsCappedBytes(width, *cap) <= MaxExactBytes) {
            if (meter != nullptr) {
                meter->Expect(walkCost * m + jointWork);
            }
            r.bettingCoups = BettingCoupsCapped(width, startOffset, *cap, meter, walkCost);
        }
    } else {
        // Exact means from the band's solution; the distributions from the walk.
        if (!plan.band) {
            plan.band = SolveBand(distance, std::nullopt);
            const double longest = *std::max_element(plan.band->coups.begin(), plan.band->coups.end());
            plan.maxSteps = static_cast<std::size_t>(HardTailSteps * longest + 1000.0);
        }
        const BandFigures& f = *plan.band;
        const auto i = static_cast<std::size_t>(startOffset);
        r.stopped[static_cast<std::size_t>(StopReason::Target)] = f.target[i];
        r.stopped[static_cast<std::size_t>(StopReason::Limit)] = f.limit[i];
        r.meanCoups = f.coups[i];
        r.meanBettingCoups = f.bettingCoups[i];
        r.meanFinalBalance = static_cast<double>(levels.loss) + f.finalOffset[i];
        r.undecided = left;
        if (cap) {
            // The cap may still be reached by what is left undecided, and by no more.
            r.stopped[static_cast<std::size_t>(StopReason::Cap)] = left;
        }
        r.bettingCoups = BettingCoupsUncapped(width, startOffset, options.tolerance, plan.maxSteps, r.undecided);
    }
    if (!r.bettingCoups.empty()) {
        r.medianBettingCoups = MedianOf(r.bettingCoups);
    }
    r.meanResult = r.meanFinalBalance - static_cast<double>(start);
    r.finalBalances = std::move(balances);
    return r;
}

} // namespace sim
