#include "exact/Exact.h"

#include "exact/ExactBand.h"
#include "exact/ExactBets.h"
#include "exact/ExactLimits.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <string>

namespace sim {

namespace {

constexpr std::int64_t Int32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t Int32Max = std::numeric_limits<std::int32_t>::max();

// Without a cap the undecided probability falls below 1e-12 within some ten times
// the mean length of the longest games (those from the least favourable start in
// the band); a walk that has not finished by far more is stopped.
constexpr double TailSteps = 10;
// Operations of the walk per balance and coup (all nine rule states).
constexpr double WalkWorkPerBalance = 30;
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

// The first coup k < the cap, a multiple of 8 as the walk checks, after which less
// than the tolerance is left undecided: beyond it the cap changes no figure.
std::optional<std::size_t> DecidedBefore(const std::vector<double>& coups, double tolerance)
{
    double later = 0; // after coup k
    std::optional<std::size_t> decided;
    for (std::size_t k = coups.size() - 1; k-- > 1;) {
        later += coups[k + 1];
        if (later >= tolerance) {
            break;
        }
        if (k % 8 == 0) {
            decided = k;
        }
    }
    return decided;
}

ExactResult FromCapped(CappedFigures f, const ExactOptions& options, const Levels& levels)
{
    ExactResult r;
    r.stopped = f.stopped;
    r.coups = std::move(f.coups);
    r.meanCoups = MeanOf(r.coups);
    r.medianCoups = MedianOf(r.coups);
    r.meanBettingCoups = MeanOf(f.bettingCoups);
    if (options.bettingCoupsWithCap) {
        r.bettingCoups = std::move(f.bettingCoups);
        r.medianBettingCoups = MedianOf(r.bettingCoups);
    }
    r.lowestBalance = levels.loss - chain::Stake;
    r.finalBalances = std::move(f.balances);
    double balanceSum = 0;
    for (std::size_t i = 0; i < r.finalBalances.size(); ++i) {
        balanceSum += r.finalBalances[i] * static_cast<double>(r.lowestBalance + static_cast<std::int64_t>(i));
    }
    r.meanFinalBalance = balanceSum;
    r.meanResult = r.meanFinalBalance - static_cast<double>(options.game.start);
    return r;
}

// The figures without a cap but for the distribution of coups: the band's solution
// and the chain of betting coups.
ExactResult WithoutCoups(
    const BandFigures& f, std::size_t maxSteps, const ExactOptions& options, const Levels& levels, WorkMeter* meter)
{
    ExactResult r;
    const auto i = static_cast<std::size_t>(options.game.start - levels.loss);
    r.stopped[static_cast<std::size_t>(StopReason::Target)] = f.target[i];
    r.stopped[static_cast<std::size_t>(StopReason::Limit)] = f.limit[i];
    r.meanCoups = f.coups[i];
    r.meanBettingCoups = f.bettingCoups[i];
    r.meanFinalBalance = static_cast<double>(levels.loss) + f.finalOffset[i];
    r.meanResult = r.meanFinalBalance - static_cast<double>(options.game.start);
    r.lowestBalance = levels.loss - chain::Stake;
    r.bettingCoups = BettingCoupsUncapped(levels.Width(), static_cast<std::int64_t>(i), options.tolerance, maxSteps,
        r.undecided, meter, &r.finalBalances);
    r.medianBettingCoups = MedianOf(r.bettingCoups);
    return r;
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
// can be judged too long before the band's solution is sized and allocated. The
// same holds for the chain of betting coups alone (its cost and bytes given).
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

namespace {

// What a request's settings are, once the games decided at once are set apart.
struct Band {
    std::int64_t distance = 0;
    std::int64_t width = 0;
    std::int64_t startOffset = 0;
    double walkCost = 0; // operations of one coup of the walk
    double walkBytes = 0; // the walk, and the distribution of final balances
};

Band BandOf(const Levels& levels, std::int64_t start)
{
    Band band;
    band.distance = levels.target - levels.loss;
    band.width = band.distance + 1;
    band.startOffset = start - levels.loss;
    band.walkCost = WalkWorkPerBalance * static_cast<double>(band.width);
    band.walkBytes = chain::Walk<double>::Bytes(band.width)
        + sizeof(double) * static_cast<double>(band.width + chain::Stake + chain::Win);
    return band;
}

// How a request is computed. Under a cap, the bet chain with the phases' time
// (CappedByBets) or the walk over coups, whichever costs less; without a cap, and
// where neither fits, the walk follows the games until less than the tolerance is
// left undecided, and a cap that they reach before that is still a cap. ExactError
// for a request that no way computes within MaxExactWork and MaxExactBytes.
struct Route {
    WalkPlan plan;
    bool byBets = false; // CappedByBets first
    bool betsFit = false; // CappedByBets may be run (for the betting coups after a walk)
    double betsWork = 0;
    double capWork = 0; // the walk to the cap
};

// The chain of betting coups alone: its cost per betting coup, and its bytes with
// the final balances.
double BetWalkBytes(std::int64_t width)
{
    return sizeof(double) * static_cast<double>(3 * width + chain::Stake + chain::Win);
}

Route RouteOf(const ExactOptions& options, const Band& band, WorkMeter* meter)
{
    Route route;
    const std::optional<std::int32_t> cap = options.maxCoups;
    if (!cap && !options.coupsWithoutCap) {
        route.plan = PlanUncapped(band.distance, BettingStepWork(band.width), BetWalkBytes(band.width), meter);
        return route;
    }
    if (!cap) {
        route.plan = PlanUncapped(band.distance, band.walkCost, band.walkBytes, meter);
        return route;
    }
    route.capWork = band.walkCost * static_cast<double>(*cap);
    const double capBytes = band.walkBytes + sizeof(double) * (static_cast<double>(*cap) + 1);
    const bool walkFits = route.capWork <= MaxExactWork && capBytes <= MaxExactBytes;
    route.betsWork = CappedByBetsWork(band.width, band.startOffset, *cap);
    const double betsBytes = CappedByBetsBytes(band.width, *cap);
    route.betsFit = route.betsWork <= MaxExactWork && betsBytes <= MaxExactBytes;
    route.byBets = route.betsFit && (route.betsWork < route.capWork || !walkFits);
    if (route.byBets || walkFits) {
        route.plan.maxSteps = static_cast<std::size_t>(*cap);
        if (meter != nullptr) {
            meter->Expect(route.byBets ? route.betsWork : route.capWork);
        }
        return route;
    }
    try {
        route.plan = PlanUncapped(band.distance, band.walkCost, band.walkBytes, meter);
    } catch (const ExactError&) {
        // The request names a cap: its own cost is the reason, that of the way that
        // needs less memory.
        CheckMemory(std::min(capBytes, betsBytes), false);
        RefuseTime(false);
    }
    return route;
}

// The settings beyond both levels or with no coup: no computation.
std::optional<ExactResult> Immediate(const ExactOptions& options, const Levels& levels)
{
    const std::int64_t start = options.game.start;
    if (options.maxCoups && *options.maxCoups <= 0) {
        return DecidedAtOnce(start, StopReason::Cap);
    }
    if (start > levels.target) {
        return DecidedAtOnce(start, StopReason::Target);
    }
    if (start < levels.loss) {
        return DecidedAtOnce(start, StopReason::Limit);
    }
    return std::nullopt;
}

} // namespace

void CheckExact(const ExactOptions& options)
{
    const Levels levels = LevelsOf(options.game);
    if (!Immediate(options, levels)) {
        RouteOf(options, BandOf(levels, options.game.start), nullptr);
    }
}

ExactResult ComputeExact(const ExactOptions& options, WorkMeter* meter)
{
    const Levels levels = LevelsOf(options.game);
    if (std::optional<ExactResult> immediate = Immediate(options, levels)) {
        return std::move(*immediate);
    }
    const std::int64_t start = options.game.start;
    const std::optional<std::int32_t> cap = options.maxCoups;
    const Band band = BandOf(levels, start);
    const std::int64_t distance = band.distance;
    const std::int64_t width = band.width;
    const std::int64_t startOffset = band.startOffset;
    const double walkCost = band.walkCost;
    // Whether the walk may end once the tolerance is reached (a band solution for the
    // exact means can be had); a walk to an affordable cap may always go on to it.
    const bool bandFits = BandWork(distance, std::nullopt) <= MaxExactWork
        && BandBytes(distance, std::nullopt) + band.walkBytes <= MaxExactBytes;

    Route route = RouteOf(options, band, meter);
    WalkPlan& plan = route.plan;
    if (!cap && !options.coupsWithoutCap) {
        return WithoutCoups(*plan.band, plan.maxSteps, options, levels, meter);
    }
    if (route.byBets) {
        CappedFigures f = CappedByBets(width, startOffset, *cap, meter);
        const std::optional<std::size_t> decided = bandFits ? DecidedBefore(f.coups, options.tolerance) : std::nullopt;
        if (!decided) {
            return FromCapped(std::move(f), options, levels);
        }
        // Decided before the cap: the figures without it, from a walk that ends there.
        if (meter != nullptr) {
            meter->Expect(route.betsWork + walkCost * static_cast<double>(*decided));
        }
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
    const bool toleranceEnds = plan.band.has_value() || bandFits;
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
        if (options.bettingCoupsWithCap && route.betsFit) {
            if (meter != nullptr) {
                meter->Expect(route.capWork + route.betsWork);
            }
            r.bettingCoups = CappedByBets(width, startOffset, *cap, meter).bettingCoups;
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
        r.bettingCoups = BettingCoupsUncapped(width, startOffset, options.tolerance, plan.maxSteps, r.undecided, meter);
    }
    if (!r.bettingCoups.empty()) {
        r.medianBettingCoups = MedianOf(r.bettingCoups);
    }
    r.meanResult = r.meanFinalBalance - static_cast<double>(start);
    r.finalBalances = std::move(balances);
    return r;
}

} // namespace sim
