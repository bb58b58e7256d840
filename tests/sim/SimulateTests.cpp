// Simulated games: the generator, determinism across thread counts, and a long run
// whose hit rate and result per betting coup match the exact odds.
#include "play/Random.h"
#include "report/Report.h"
#include "stats/Simulate.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

TEST(SpinGenerator, DrawsEveryNumberEquallyOften)
{
    constexpr int Draws = 37 * 100000;
    std::array<int, 37> counts{};
    sim::SpinGenerator spins(7, 0);
    for (int i = 0; i < Draws; ++i) {
        const std::int32_t number = spins.Next();
        ASSERT_GE(number, 0);
        ASSERT_LE(number, 36);
        ++counts[static_cast<std::size_t>(number)];
    }
    double chiSquare = 0;
    for (const int count : counts) {
        chiSquare += (count - 100000.0) * (count - 100000.0) / 100000.0;
    }
    // 36 degrees of freedom: the 99.99 % quantile is about 77.
    EXPECT_LT(chiSquare, 77.0);
}

TEST(SpinGenerator, NumbersDependOnlyOnSeedAndGameIndex)
{
    const auto first = [](std::uint64_t seed, std::uint64_t index) {
        sim::SpinGenerator spins(seed, index);
        std::array<std::int32_t, 32> numbers{};
        for (auto& number : numbers) {
            number = spins.Next();
        }
        return numbers;
    };
    EXPECT_EQ(first(1, 5), first(1, 5));
    EXPECT_NE(first(1, 5), first(1, 6));
    EXPECT_NE(first(1, 5), first(2, 5));
}

// The output is the same for any thread count, including more threads than blocks:
// with fewer games than threads every game is a block of its own.
TEST(Simulate, SameReportForAnyThreadCount)
{
    for (const std::uint64_t games : {20000U, 40U, 3U}) {
        sim::SimulateOptions options;
        options.games = games;
        options.maxCoups = 60;
        options.seed = 42;
        options.threads = 1;
        const sim::Tally single = sim::Simulate(options);
        const std::string expected = sim::SimulateJson(options, single);
        EXPECT_EQ(single.Games(), games);
        for (const unsigned threads : {2U, 3U, 64U}) {
            options.threads = threads;
            EXPECT_EQ(sim::SimulateJson(options, sim::Simulate(options)), expected)
                << games << " games, " << threads << " threads";
        }
        if (games == 20000U) {
            EXPECT_GT(single.Stopped(sim::StopReason::Cap), 0U);
            options.seed = 43;
            EXPECT_NE(sim::SimulateJson(options, sim::Simulate(options)), expected);
        }
    }
}

// With levels no game can reach, every game is stopped by the cap after exactly M coups.
TEST(Simulate, CapStopsEveryGameAfterExactlyMaxCoups)
{
    for (const std::int32_t maxCoups : {1, 2, 50, 1000}) {
        sim::SimulateOptions options;
        options.game = {0, 1000000, 1000000};
        options.games = 7;
        options.maxCoups = maxCoups;
        options.threads = 2;
        const sim::Tally tally = sim::Simulate(options);
        EXPECT_EQ(tally.Stopped(sim::StopReason::Cap), 7U) << maxCoups;
        EXPECT_EQ(tally.Coups(), 7U * static_cast<std::uint64_t>(maxCoups)) << maxCoups;
        EXPECT_EQ(*tally.MedianCoups(), maxCoups);
    }
}

TEST(Simulate, StopsAtTheFirstNoticeTargetFirst)
{
    sim::SimulateOptions options;
    options.game = {100, -10, -20}; // both levels crossed by the first coup
    options.games = 10;
    const sim::Tally tally = sim::Simulate(options);
    EXPECT_EQ(tally.Stopped(sim::StopReason::Target), 10U);
    EXPECT_EQ(tally.Coups(), 10U);
}

TEST(Simulate, TalliesAddUp)
{
    sim::SimulateOptions options;
    options.games = 5000;
    const sim::Tally tally = sim::Simulate(options);
    EXPECT_EQ(tally.Stopped(sim::StopReason::Target) + tally.Stopped(sim::StopReason::Limit)
            + tally.Stopped(sim::StopReason::Cap),
        tally.Games());
    std::uint64_t finals = 0;
    for (const auto reason : {sim::StopReason::Target, sim::StopReason::Limit, sim::StopReason::Cap}) {
        finals += tally.FinalBalances(reason).Total();
    }
    EXPECT_EQ(finals, tally.Games());
    // A game stopped by the target ends above 150, one stopped by the limit below 50.
    for (const auto& [balance, count] : tally.FinalBalances(sim::StopReason::Target).Values()) {
        EXPECT_GT(balance, 150);
    }
    for (const auto& [balance, count] : tally.FinalBalances(sim::StopReason::Limit).Values()) {
        EXPECT_LT(balance, 50);
    }
}

// At least KOLVARIN_SIM_BETTING_COUPS betting coups (10^7 in the normal build) on
// levels that are never reached: the hit rate and the result per betting coup lie
// within 4 standard errors of 7/37 and -7/37.
TEST(Simulate, LongRunMatchesTheExactOdds)
{
    constexpr std::uint64_t Wanted = KOLVARIN_SIM_BETTING_COUPS;
    constexpr std::int32_t CoupsPerGame = 1000000;
    sim::SimulateOptions options;
    options.game = {0, std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max()};
    options.maxCoups = CoupsPerGame;
    // Betting coups are about 40 % of all coups.
    options.games = (Wanted * 3 + CoupsPerGame - 1) / CoupsPerGame;
    options.seed = 2024;
    options.threads = 2;
    const sim::Tally tally = sim::Simulate(options);
    ASSERT_GE(tally.BettingCoups(), Wanted);
    EXPECT_EQ(tally.Stopped(sim::StopReason::Cap), options.games);

    const double n = static_cast<double>(tally.BettingCoups());
    const double p = sim::ExactHitRate;
    const double hitError = std::sqrt(p * (1 - p) / n);
    EXPECT_NEAR(*tally.HitRate(), p, 4 * hitError);
    // Each betting coup yields +29 or -7: the standard deviation is 36 * sqrt(p (1 - p)).
    const double resultError = 36 * hitError;
    EXPECT_NEAR(*tally.ResultPerBettingCoup(), sim::ExactResultPerBettingCoup, 4 * resultError);
    const auto interval = tally.ResultPerBettingCoupInterval();
    ASSERT_TRUE(interval);
    EXPECT_NEAR(interval->high - interval->low, 2 * sim::Z95 * resultError, 0.05 * resultError);
}

} // namespace
