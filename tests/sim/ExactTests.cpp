// The exact figures against the engine itself: every spin sequence of a small wheel
// played through sim::Game against the chain's own count, and the player's wheel
// against a seeded simulation; the limits of the exact requests and of the sweep.
#include "exact/Exact.h"
#include "exact/ExactBand.h"
#include "exact/ExactLimits.h"
#include "exact/Sweep.h"
#include "stats/Simulate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <numeric>
#include <optional>
#include <vector>

#ifndef KOLVARIN_SIM_LONGEST_SEQUENCE
#define KOLVARIN_SIM_LONGEST_SEQUENCE 8
#endif
#ifndef KOLVARIN_SIM_BETTING_COUPS
#define KOLVARIN_SIM_BETTING_COUPS 10000000
#endif

namespace {

using sim::StopReason;

// How a game over a fixed spin sequence ends: reason, coups played, final balance.
struct GameOutcome {
    StopReason reason = StopReason::Cap;
    std::int32_t coups = 0;
    std::int64_t balance = 0;

    friend bool operator==(const GameOutcome&, const GameOutcome&) = default;
    friend bool operator<(const GameOutcome& a, const GameOutcome& b) noexcept
    {
        if (a.reason != b.reason) {
            return a.reason < b.reason;
        }
        return a.coups != b.coups ? a.coups < b.coups : a.balance < b.balance;
    }
};

using Counts = std::map<GameOutcome, std::uint64_t>;

// Of all wheel^spins sequences of `spins` numbers, how many give each outcome when
// played until a notice or until the sequence ends (reason Cap after `spins`
// coups), counted exactly by the chain's walk with the counts of the numbers as
// weights.
Counts ChainCounts(const sim::GameSettings& game, std::int32_t wheel, std::int32_t spins)
{
    const sim::Levels levels = sim::LevelsOf(game);
    // powers[k] = wheel^k: the sequences that share a prefix of spins - k numbers.
    std::vector<std::uint64_t> powers{1};
    for (std::int32_t k = 0; k < spins; ++k) {
        powers.push_back(powers.back() * static_cast<std::uint64_t>(wheel));
    }
    Counts counts;
    const std::int64_t start = game.start;
    if (start > levels.target || start < levels.loss) {
        const StopReason reason = start > levels.target ? StopReason::Target : StopReason::Limit;
        counts[{reason, 1, start}] = powers.back();
        return counts;
    }
    sim::chain::Walk<std::uint64_t> walk(levels.Width(), sim::chain::Weights<std::uint64_t>::Of(wheel));
    walk.Put(0, start - levels.loss, 1);
    for (std::int32_t k = 1; k <= spins; ++k) {
        const std::uint64_t rest = powers[static_cast<std::size_t>(spins - k)];
        walk.Step([&](StopReason reason, std::ptrdiff_t offset, std::uint64_t amount) {
            counts[{reason, k, levels.loss + offset}] += amount * rest;
        });
    }
    for (std::size_t s = 0; s < sim::chain::RuleStates; ++s) {
        const std::uint64_t* m = walk.State(s);
        for (std::size_t x = 0; x < walk.Width(); ++x) {
            if (m[x] != 0) {
                counts[{StopReason::Cap, spins, levels.loss + static_cast<std::int64_t>(x)}] += m[x];
            }
        }
    }
    return counts;
}

// Plays every continuation of `game` through the engine; a game that stops early
// stands for all the sequences sharing its prefix.
void Enumerate(const sim::Game& game, std::int32_t played, std::int32_t spins, std::int32_t wheel,
    const std::vector<std::uint64_t>& powers, Counts& counts)
{
    for (std::int32_t number = 0; number < wheel; ++number) {
        sim::Game next = game;
        const TCoupResult result = next.Play(number);
        const std::int32_t coups = played + 1;
        const std::int64_t balance = next.State().Balance;
        if (sim::HasNotice(result)) {
            counts[{sim::NoticeOf(result), coups, balance}] += powers[static_cast<std::size_t>(spins - coups)];
        } else if (coups == spins) {
            counts[{StopReason::Cap, coups, balance}] += 1;
        } else {
            Enumerate(next, coups, spins, wheel, powers, counts);
        }
    }
}

// The same count from fewer plays: the engine compares numbers only with each other
// (and with NoNumber, which a small wheel never shows), so a sequence stands for
// every sequence that renames its numbers one-to-one. Each sequence is played with
// its numbers named in order of first appearance (0, 1, 2, ...), and a new number
// stands for the wheel - used numbers not yet seen.
void EnumerateUpToRenaming(const sim::Game& game, std::int32_t played, std::int32_t spins, std::int32_t wheel,
    std::int32_t used, std::uint64_t namings, const std::vector<std::uint64_t>& powers, Counts& counts)
{
    for (std::int32_t number = 0; number <= std::min(used, wheel - 1); ++number) {
        const bool fresh = number == used;
        const std::uint64_t weight = namings * (fresh ? static_cast<std::uint64_t>(wheel - used) : 1U);
        sim::Game next = game;
        const TCoupResult result = next.Play(number);
        const std::int32_t coups = played + 1;
        const std::int64_t balance = next.State().Balance;
        if (sim::HasNotice(result)) {
            counts[{sim::NoticeOf(result), coups, balance}] += weight * powers[static_cast<std::size_t>(spins - coups)];
        } else if (coups == spins) {
            counts[{StopReason::Cap, coups, balance}] += weight;
        } else {
            EnumerateUpToRenaming(next, coups, spins, wheel, fresh ? used + 1 : used, weight, powers, counts);
        }
    }
}

Counts EngineCounts(const sim::GameSettings& settings, std::int32_t wheel, std::int32_t spins, bool upToRenaming)
{
    std::vector<std::uint64_t> powers{1};
    for (std::int32_t k = 0; k < spins; ++k) {
        powers.push_back(powers.back() * static_cast<std::uint64_t>(wheel));
    }
    Counts counts;
    if (upToRenaming) {
        EnumerateUpToRenaming(sim::Game(settings), 0, spins, wheel, 0, 1, powers, counts);
    } else {
        Enumerate(sim::Game(settings), 0, spins, wheel, powers, counts);
    }
    return counts;
}

struct SmallWheelCase {
    std::int32_t wheel = 0;
    std::int32_t spins = 0;
    sim::GameSettings game;
};

// Levels out of reach (only the rule), levels hit by a hit or by stakes, a loss at
// the first stake, levels crossed or passed before the first coup. Every sequence
// is played, so the sizes stay near 10^7 sequences; a hit needs a bet placed, so
// eight spins at least.
const SmallWheelCase SmallWheelCases[] = {
    {8, 8, {100, 50, 50}},
    {8, 8, {100, 20, 7}},
    {8, 7, {0, 28, 6}},
    {9, 7, {10, 1, 14}},
    {8, 7, {50, 0, 0}},
    {10, 7, {10, -15, 0}},
    {8, 7, {-5, 3, -4}},
    {10, 10, {100, -101, 0}},
};

TEST(ExactTest, CountsEveryOutcomeOfEverySequenceLikeTheEngine)
{
    for (const SmallWheelCase& c : SmallWheelCases) {
        if (c.spins > KOLVARIN_SIM_LONGEST_SEQUENCE) {
            continue;
        }
        SCOPED_TRACE(::testing::Message() << "wheel " << c.wheel << ", " << c.spins << " spins, start " << c.game.start
                                          << ", target " << c.game.target << ", limit " << c.game.limit);
        const Counts engine = EngineCounts(c.game, c.wheel, c.spins, false);
        const Counts exact = ChainCounts(c.game, c.wheel, c.spins);
        EXPECT_EQ(exact, engine);
        const std::uint64_t total = std::accumulate(
            exact.begin(), exact.end(), std::uint64_t{0}, [](std::uint64_t s, const auto& e) { return s + e.second; });
        EXPECT_EQ(total, static_cast<std::uint64_t>(std::pow(c.wheel, c.spins)));
    }
}

// Longer sequences, so that games go on after hits (new runs, new bets, several
// hits), each counted up to renaming of the numbers, against the chain's exact counts.
TEST(ExactTest, CountsLongerSequencesUpToRenamingLikeTheEngine)
{
    const SmallWheelCase cases[] = {
        {8, KOLVARIN_SIM_LONGEST_SEQUENCE + 5, {100, 50, 50}},
        {8, KOLVARIN_SIM_LONGEST_SEQUENCE + 4, {100, 64, 14}},
        {9, KOLVARIN_SIM_LONGEST_SEQUENCE + 3, {0, 57, 20}},
        {10, KOLVARIN_SIM_LONGEST_SEQUENCE + 3, {5, 29, 7}},
    };
    for (const SmallWheelCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "wheel " << c.wheel << ", " << c.spins << " spins, start " << c.game.start
                                          << ", target " << c.game.target << ", limit " << c.game.limit);
        const Counts exact = ChainCounts(c.game, c.wheel, c.spins);
        EXPECT_EQ(exact, EngineCounts(c.game, c.wheel, c.spins, true));
        // Games that go on after a hit and still end at a level.
        std::uint64_t lateEnds = 0;
        for (const auto& [outcome, count] : exact) {
            if (outcome.reason != StopReason::Cap && outcome.coups > 9) {
                lateEnds += count;
            }
        }
        EXPECT_GT(lateEnds, 0U);
    }
}

double Sum(const std::vector<double>& v)
{
    return std::accumulate(v.begin(), v.end(), 0.0);
}

double Mean(const std::vector<double>& v, double offset = 0)
{
    double m = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        m += (static_cast<double>(i) + offset) * v[i];
    }
    return m;
}

double Variance(const std::vector<double>& v, double offset = 0)
{
    const double mean = Mean(v, offset);
    double s = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const double x = static_cast<double>(i) + offset - mean;
        s += x * x * v[i];
    }
    return s;
}

// A seeded simulation of the player's wheel lies within 4 standard errors of every
// exact figure it estimates (the errors from the exact variances).
TEST(ExactTest, AgreesWithASeededSimulation)
{
    sim::SimulateOptions sim;
    sim.games = KOLVARIN_SIM_BETTING_COUPS / 100;
    sim.seed = 20261215;
    sim.threads = 2;
    sim.maxCoups = 300; // a cap that some games reach
    sim::ExactOptions exact;
    exact.maxCoups = sim.maxCoups;
    for (const sim::GameSettings game : {sim::GameSettings{}, sim::GameSettings{100, 20, 140}}) {
        sim.game = game;
        exact.game = game;
        SCOPED_TRACE(::testing::Message() << "target " << game.target << ", limit " << game.limit);
        const sim::Tally tally = sim::Simulate(sim);
        const sim::ExactResult r = sim::ComputeExact(exact);
        const auto games = static_cast<double>(tally.Games());
        for (const StopReason reason : {StopReason::Target, StopReason::Limit, StopReason::Cap}) {
            const double p = r.stopped[static_cast<std::size_t>(reason)];
            const double share = static_cast<double>(tally.Stopped(reason)) / games;
            EXPECT_NEAR(share, p, 4 * std::sqrt(p * (1 - p) / games) + 1e-12);
        }
        EXPECT_NEAR(*tally.MeanCoups(), r.meanCoups, 4 * std::sqrt(Variance(r.coups) / games));
        ASSERT_FALSE(r.bettingCoups.empty());
        EXPECT_NEAR(static_cast<double>(tally.BettingCoups()) / games, r.meanBettingCoups,
            4 * std::sqrt(Variance(r.bettingCoups) / games));
        const auto lowest = static_cast<double>(r.lowestBalance);
        EXPECT_NEAR(
            *tally.MeanFinalBalance(), r.meanFinalBalance, 4 * std::sqrt(Variance(r.finalBalances, lowest) / games));
    }
}

// The distributions add up to the figures computed apart from them: the walk over
// coups, the one over betting coups and the banded solve (no cap), and a cap far
// beyond any game's length against no cap.
TEST(ExactTest, DistributionsMatchTheExactMeans)
{
    for (const sim::GameSettings game :
        {sim::GameSettings{}, sim::GameSettings{0, 3, 300}, sim::GameSettings{7, 1, 7}}) {
        SCOPED_TRACE(::testing::Message() << "target " << game.target << ", limit " << game.limit);
        sim::ExactOptions options;
        options.game = game;
        const sim::ExactResult free = sim::ComputeExact(options);
        EXPECT_LT(free.undecided, 1e-12);
        EXPECT_NEAR(Sum(free.coups), 1, 1e-11);
        EXPECT_NEAR(Sum(free.bettingCoups), 1, 1e-11);
        EXPECT_NEAR(Sum(free.finalBalances), 1, 1e-11);
        EXPECT_NEAR(free.stopped[0] + free.stopped[1], 1, 1e-12);
        EXPECT_NEAR(Mean(free.coups), free.meanCoups, 1e-6 * free.meanCoups);
        EXPECT_NEAR(Mean(free.bettingCoups), free.meanBettingCoups, 1e-6 * free.meanCoups);
        EXPECT_NEAR(Mean(free.finalBalances, static_cast<double>(free.lowestBalance)), free.meanFinalBalance, 1e-6);

        options.maxCoups = 20000;
        const sim::ExactResult capped = sim::ComputeExact(options);
        EXPECT_LT(capped.stopped[2], 1e-12);
        EXPECT_NEAR(capped.stopped[0], free.stopped[0], 1e-12);
        EXPECT_NEAR(capped.meanCoups, free.meanCoups, 1e-8 * free.meanCoups);
        EXPECT_NEAR(capped.meanBettingCoups, free.meanBettingCoups, 1e-8 * free.meanCoups);
        EXPECT_NEAR(capped.meanResult, free.meanResult, 1e-8);
        EXPECT_EQ(capped.medianCoups, free.medianCoups);

        options.maxCoups = 100;
        options.bettingCoupsWithCap = false;
        const sim::ExactResult short1 = sim::ComputeExact(options);
        options.bettingCoupsWithCap = true;
        const sim::ExactResult short2 = sim::ComputeExact(options);
        EXPECT_TRUE(short1.bettingCoups.empty());
        EXPECT_FALSE(short1.medianBettingCoups);
        EXPECT_EQ(short1.stopped, short2.stopped);
        EXPECT_NEAR(Sum(short2.bettingCoups), 1, 1e-12);
        EXPECT_NEAR(Mean(short2.bettingCoups), short2.meanBettingCoups, 1e-9 * short2.meanCoups);
    }
}

// Figures known without the chain. A betting coup costs 7/37 on average whatever
// the levels (Wald), and a game lost at the loss level also loses the stake just
// placed, which no coup decides. A game whose start lies beyond a level ends at once.
TEST(ExactTest, KnownFigures)
{
    sim::ExactOptions options;
    for (const sim::GameSettings game : {sim::GameSettings{}, sim::GameSettings{10, 200, 10}}) {
        options.game = game;
        const sim::ExactResult r = sim::ComputeExact(options);
        EXPECT_NEAR(r.meanResult, -7.0 / 37.0 * r.meanBettingCoups - 7 * r.stopped[1], 1e-9);
    }
    options.game = {};
    const sim::ExactResult r = sim::ComputeExact(options);
    EXPECT_GT(r.stopped[0], 0.3);
    EXPECT_LT(r.stopped[0], 0.7);

    options.game = {100, -1, 50};
    const sim::ExactResult atOnce = sim::ComputeExact(options);
    EXPECT_EQ(atOnce.stopped[0], 1);
    EXPECT_EQ(atOnce.medianCoups, 1);
    EXPECT_EQ(atOnce.meanResult, 0);

    // Limit 0: the first stake ends the game, after the six coups without a bet at
    // least; target 0 with limit 0 ends it there too.
    options.game = {100, 0, 0};
    const sim::ExactResult first = sim::ComputeExact(options);
    EXPECT_EQ(first.stopped[1], 1);
    EXPECT_EQ(first.meanResult, -7);
    EXPECT_EQ(first.coups[6], 0);
    EXPECT_GT(first.coups[7], 0);
    EXPECT_NEAR(first.meanCoups, sim::MeanPhaseLengths(37).first, 1e-9);
}

// Every sweep point equals the single computation of its settings, with and
// without a cap, including pairs whose levels cross or exclude the start.
TEST(ExactTest, SweepMatchesSingleGames)
{
    for (const std::optional<std::int32_t> cap : {std::optional<std::int32_t>{}, std::optional<std::int32_t>{300}}) {
        sim::SweepOptions options;
        options.targets = sim::ParseGridRange("-20:80:25", "--targets");
        options.limits = sim::ParseGridRange("-10:60:35", "--limits");
        options.maxCoups = cap;
        const std::vector<sim::SweepPoint> points = sim::Sweep(options, 2);
        ASSERT_EQ(points.size(), 15U);
        for (const sim::SweepPoint& p : points) {
            SCOPED_TRACE(::testing::Message() << "target " << p.target << ", limit " << p.limit);
            sim::ExactOptions single;
            single.game = {options.start, p.target, p.limit};
            single.maxCoups = cap;
            single.bettingCoupsWithCap = false;
            const sim::ExactResult r = sim::ComputeExact(single);
            EXPECT_NEAR(p.targetChance, r.stopped[0], 1e-10);
            EXPECT_NEAR(p.limitChance, r.stopped[1], 1e-10);
            EXPECT_NEAR(p.capChance, r.stopped[2], 1e-10);
            EXPECT_NEAR(p.expectedResult, r.meanResult, 1e-8);
            EXPECT_NEAR(p.expectedCoups, r.meanCoups, 1e-8 * r.meanCoups);
            EXPECT_NEAR(p.expectedBettingCoups, r.meanBettingCoups, 1e-8 * r.meanCoups + 1e-12);
        }
    }
}

TEST(ExactTest, RefusesBadGridsAndSettings)
{
    for (const char* text : {"10:5:5", "10:500:0", "10:500:-5", "10:500", "a:b:c", "", "1:2:3:4", "10:99999999999:5"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(sim::ParseGridRange(text, "--targets"), sim::ExactError);
    }
    const sim::GridRange single = sim::ParseGridRange("50", "--targets");
    EXPECT_EQ(single.Count(), 1);
    EXPECT_EQ(sim::ParseGridRange("10:500:5", "--targets").Count(), 99);
    EXPECT_EQ(sim::ParseGridRange("10:14:5", "--targets").Count(), 1);

    sim::SweepOptions tooMany;
    tooMany.targets = {1, 2000, 1};
    tooMany.limits = {1, 501, 1};
    EXPECT_THROW(sim::CheckSweep(tooMany), sim::ExactError);
    sim::SweepOptions tooLong = tooMany;
    tooLong.targets = {10, 500, 5};
    tooLong.limits = {10, 500, 5};
    tooLong.maxCoups = 1000000;
    EXPECT_THROW(sim::CheckSweep(tooLong), sim::ExactError);
    sim::SweepOptions tooWide;
    tooWide.targets = {1000000000, 1000000000, 1};
    tooWide.limits = {1000000000, 1000000000, 1};
    tooWide.start = 0;
    EXPECT_THROW(sim::CheckSweep(tooWide), sim::ExactError);
    sim::SweepOptions outOfRange;
    outOfRange.targets = {10, 2147483647, 1073741823};
    outOfRange.limits = {10, 10, 1};
    EXPECT_THROW(sim::CheckSweep(outOfRange), sim::ExactError);

    sim::ExactOptions options;
    for (const sim::GameSettings game : {sim::GameSettings{2147483600, 50, 50}, sim::GameSettings{-2147483600, 50, 50},
             sim::GameSettings{0, 2147483647, 0}, sim::GameSettings{0, 0, -2147483647 - 1}}) {
        options.game = game;
        SCOPED_TRACE(game.start);
        EXPECT_THROW(sim::ComputeExact(options), sim::ExactError);
    }
    options.game = {0, 1000000000, 1000000000};
    EXPECT_THROW(sim::ComputeExact(options), sim::ExactError);
}

// Levels whose reachable balances (target level + 36, loss level - 7) leave the
// 32-bit range are refused, however small the work; one unit inside they are taken.
TEST(ExactTest, RefusesLevelsWhoseBalancesLeave32Bits)
{
    constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
    struct Case {
        sim::GameSettings game;
        bool refused = false;
    };
    const Case cases[] = {
        {{Max - 36 - 10, 10, 10}, false}, // target level + 36 is the largest number
        {{Max - 36 - 9, 10, 10}, true},
        {{Min + 7 + 10, 10, 10}, false}, // loss level - 7 is the smallest number
        {{Min + 7 + 9, 10, 10}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "start " << c.game.start);
        sim::ExactOptions options;
        options.game = c.game;
        sim::SweepOptions sweep;
        sweep.start = c.game.start;
        sweep.targets = {c.game.target, c.game.target, 1};
        sweep.limits = {c.game.limit, c.game.limit, 1};
        if (c.refused) {
            EXPECT_THROW(sim::ComputeExact(options), sim::ExactError);
            EXPECT_THROW(sim::CheckSweep(sweep), sim::ExactError);
        } else {
            EXPECT_GT(sim::ComputeExact(options).stopped[0], 0.1);
            EXPECT_NO_THROW(sim::CheckSweep(sweep));
        }
    }
}

// Grids at their edges: one point of distance 0, a start on the target level (not
// yet a target: the game goes on), a cap that must reach every point, and levels
// crossed or passed before the first coup. Each point equals the single game.
TEST(ExactTest, SweepEdgesMatchSingleGames)
{
    struct Case {
        const char* targets = nullptr;
        const char* limits = nullptr;
        std::optional<std::int32_t> cap;
    };
    const Case cases[] = {
        {"0", "0", std::nullopt},
        {"0", "50", std::nullopt},
        {"0", "50", 40},
        {"50", "50", 10},
        {"-3:3:3", "-2:2:2", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.targets << " x " << c.limits << (c.cap ? " capped" : ""));
        sim::SweepOptions options;
        options.targets = sim::ParseGridRange(c.targets, "--targets");
        options.limits = sim::ParseGridRange(c.limits, "--limits");
        options.maxCoups = c.cap;
        for (const sim::SweepPoint& p : sim::Sweep(options, 2)) {
            sim::ExactOptions single;
            single.game = {options.start, p.target, p.limit};
            single.maxCoups = c.cap;
            const sim::ExactResult r = sim::ComputeExact(single);
            EXPECT_NEAR(p.targetChance, r.stopped[0], 1e-12);
            EXPECT_NEAR(p.limitChance, r.stopped[1], 1e-12);
            EXPECT_NEAR(p.capChance, r.stopped[2], 1e-12);
            EXPECT_NEAR(p.expectedResult, r.meanResult, 1e-9);
            EXPECT_NEAR(p.expectedCoups, r.meanCoups, 1e-9);
        }
    }
    // The start on the target level: the target is reached by a hit, not at once.
    sim::ExactOptions onTarget;
    onTarget.game = {100, 0, 50};
    const sim::ExactResult r = sim::ComputeExact(onTarget);
    EXPECT_NEAR(r.stopped[0], 0.7246, 5e-5);
    EXPECT_GT(r.meanCoups, 7);
}

// The limits of a grid: the number of pairs (exactly 10^6 allowed, also when the
// product of the counts leaves 64 bits), the work summed over all distances, and
// the memory of the figures and of the solves running at once.
TEST(ExactTest, GridLimits)
{
    struct Case {
        sim::GridRange targets;
        sim::GridRange limits;
        std::optional<std::int32_t> cap;
        unsigned threads = 0;
        bool refused = false;
    };
    constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
    const Case cases[] = {
        {{1, 1000, 1}, {1, 1000, 1}, std::nullopt, 1, false}, // 10^6 pairs
        {{1, 1000, 1}, {1, 1001, 1}, std::nullopt, 1, true},
        {{1, 1000000, 1}, {10, 10, 1}, std::nullopt, 1, true}, // 10^6 pairs, far too much work
        {{Min, Max - 36, 1}, {Min + 1, Max - 7, 1}, std::nullopt, 1, true}, // 2^64 pairs
        {{50, 50, 1}, {50, 50, 1}, 600000, 1, false},
        {{51, 51, 1}, {50, 50, 1}, 600000, 1, false},
        {{50, 51, 1}, {50, 50, 1}, 600000, 1, true}, // only the sum is too much
        {{1000000, 1000000, 1}, {1000000, 1000000, 1}, std::nullopt, 2, false},
        {{2500000, 2500001, 1}, {2500000, 2500000, 1}, std::nullopt, 1, false},
        {{2500000, 2500001, 1}, {2500000, 2500000, 1}, std::nullopt, 2, true}, // two solves at once
        {{5000000, 5000001, 1}, {5000000, 5000000, 1}, std::nullopt, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.targets.first << ":" << c.targets.last << " x " << c.limits.first << ":"
                                          << c.limits.last << ", " << c.threads << " threads");
        sim::SweepOptions options;
        options.start = 0;
        options.targets = c.targets;
        options.limits = c.limits;
        options.maxCoups = c.cap;
        if (c.refused) {
            EXPECT_THROW(sim::CheckSweep(options, c.threads), sim::ExactError);
        } else {
            EXPECT_NO_THROW(sim::CheckSweep(options, c.threads));
        }
    }
}

// One request's memory is refused before anything is allocated, the time as before
// (ExactCappedTests.cpp takes each bound at its edge); a cap that the games do not
// reach before the tolerance gives the figures without it, however large.
TEST(ExactTest, RequestLimitsAndCapsThatDoNotBind)
{
    sim::ExactOptions options;
    options.game = {0, 50000000, 50000000};
    options.maxCoups = 1; // the walk would need 14 GiB, the bet chain 0.8
    EXPECT_NO_THROW(sim::CheckExact(options));
    options.maxCoups.reset();
    EXPECT_THROW(sim::CheckExact(options), sim::ExactError);
    EXPECT_THROW(sim::ComputeExact(options), sim::ExactError);
    options.game = {0, 500000000, 500000000};
    options.maxCoups = 1;
    EXPECT_THROW(sim::CheckExact(options), sim::ExactError);
    EXPECT_THROW(sim::ComputeExact(options), sim::ExactError);

    options.game = {};
    options.maxCoups.reset();
    const sim::ExactResult free = sim::ComputeExact(options);
    for (const std::int32_t cap : {1000, 20000, std::numeric_limits<std::int32_t>::max()}) {
        SCOPED_TRACE(cap);
        options.maxCoups = cap;
        const sim::ExactResult r = sim::ComputeExact(options);
        EXPECT_NEAR(r.stopped[0], free.stopped[0], 1e-12);
        EXPECT_LT(r.stopped[2], 1e-12);
        EXPECT_NEAR(r.meanCoups, free.meanCoups, 1e-9);
        EXPECT_NEAR(r.meanResult, free.meanResult, 1e-9);
        EXPECT_EQ(r.medianBettingCoups, free.medianBettingCoups);
    }
    // A cap the games do reach: its own figures.
    options.maxCoups = 100;
    EXPECT_GT(sim::ComputeExact(options).stopped[2], 0.01);
}

// The progress of an exact computation: a share of the expected work, never more
// than the whole and never falling back when the expectation is corrected.
TEST(ExactTest, WorkMeterReportsTheShareDone)
{
    std::atomic<std::uint64_t> share{0};
    sim::WorkMeter meter(&share);
    meter.Expect(200);
    meter.Add(50);
    EXPECT_EQ(share.load(), sim::WorkMeter::Whole / 4);
    meter.Expect(1000);
    meter.Add(50);
    EXPECT_EQ(share.load(), sim::WorkMeter::Whole / 4);
    meter.Add(2000);
    EXPECT_EQ(share.load(), sim::WorkMeter::Whole);

    sim::SweepOptions sweep;
    sweep.targets = {10, 100, 10};
    sweep.limits = {10, 100, 10};
    std::atomic<std::uint64_t> swept{0};
    sim::WorkMeter sweepMeter(&swept);
    sim::Sweep(sweep, 2, &sweepMeter);
    EXPECT_GT(swept.load(), sim::WorkMeter::Whole / 2);
}

} // namespace
