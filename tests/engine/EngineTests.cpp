// Behaviour of the game engine: the worked game, the betting states, the edge
// cases of bets and levels, 32-bit wrapping, random play against a reference
// model and a long simulation against the fair odds of a seven-number bet.
#include "GameEngine.h"
#include "RandomPlay.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <ostream>
#include <random>
#include <vector>

namespace {

constexpr std::int32_t Lowest = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Highest = std::numeric_limits<std::int32_t>::max();

// The bet's slots, stated here independently of the engine.
constexpr std::array<int, 7> ExpectedBetSlots{0, 2, 3, 4, 5, 6, 7};

// ---------------------------------------------------------------------------
// The worked game: start 100, target 50, max loss 50.

struct ExampleRow {
    std::int32_t coupCount;
    std::int32_t number;
    std::int32_t betFlag;
    std::int32_t win;
    std::int32_t stake;
    std::int32_t netStaked;
    std::int32_t balance;
    bool targetReached;
    bool lossLimitReached;
    std::array<std::int32_t, 7> bet; // slots 0,2..7 when a bet is placed, else zeros
};

constexpr std::array<ExampleRow, 12> ExampleRows{{
    {1, 5, 0, 0, 0, 0, 100, false, false, {}},
    {2, 17, 0, 0, 0, 0, 100, false, false, {}},
    {3, 23, 0, 0, 0, 0, 100, false, false, {}},
    {4, 0, 0, 0, 0, 0, 100, false, false, {}},
    {5, 32, 0, 0, 0, 0, 100, false, false, {}},
    {6, 11, 0, 0, 0, 0, 100, false, false, {}},
    {7, 8, 1, 0, 7, 7, 93, false, false, {8, 11, 32, 0, 23, 17, 5}},
    {8, 14, 1, 0, 7, 14, 86, false, false, {14, 8, 11, 32, 0, 23, 17}},
    {9, 17, 0, 36, 0, -22, 122, false, false, {}},
    {10, 9, 1, 0, 7, -15, 115, false, false, {9, 17, 14, 8, 11, 32, 0}},
    {11, 9, 0, 36, 0, -51, 151, true, false, {}},
    {12, 20, 0, 0, 0, -51, 151, true, false, {}},
}};

constexpr std::array<std::int32_t, 12> ExampleFinalHistory{20, 9, 9, 17, 14, 8, 11, 32, 0, 23, 17, 5};

constexpr TGameState ExampleStart()
{
    TGameState state{};
    SetStartBalance(state, 100);
    SetProfitTarget(state, 50);
    SetMaxLoss(state, 50);
    ResetGame(state);
    return state;
}

constexpr bool RowMatches(const TGameState& s, const TCoupResult& r, const ExampleRow& row)
{
    bool ok = s.CoupCount == row.coupCount && s.History[0] == row.number && s.History[1] == row.number
        && s.BetFlag == row.betFlag && s.Win == row.win && s.Stake == row.stake && s.NetStaked == row.netStaked
        && s.Balance == row.balance && s.StartBalance == 100 && s.TargetLevel == 150 && s.LossLevel == 50
        && r.TargetReached == row.targetReached && r.LossLimitReached == row.lossLimitReached;
    if (row.betFlag == 1) {
        for (std::size_t i = 0; i < ExpectedBetSlots.size(); ++i) {
            ok = ok && s.History[static_cast<std::size_t>(ExpectedBetSlots[i])] == row.bet[i];
        }
    }
    return ok;
}

constexpr bool FinalHistoryMatches(const TGameState& s)
{
    for (std::size_t k = 1; k < s.History.size(); ++k) {
        const std::int32_t expected = k <= ExampleFinalHistory.size() ? ExampleFinalHistory[k - 1] : NoNumber;
        if (s.History[k] != expected) {
            return false;
        }
    }
    return true;
}

constexpr bool ExampleHolds()
{
    TGameState state = ExampleStart();
    for (const ExampleRow& row : ExampleRows) {
        CountCoup(state);
        if (!RowMatches(state, EvaluateCoup(state, row.number), row)) {
            return false;
        }
    }
    return FinalHistoryMatches(state);
}

static_assert(ExampleHolds(), "the worked game must hold at compile time");

TEST(WorkedGame, EveryRowAndTheFinalHistory)
{
    TGameState state = ExampleStart();
    for (const ExampleRow& row : ExampleRows) {
        SCOPED_TRACE(testing::Message() << "coup " << row.coupCount << ", number " << row.number);
        EXPECT_EQ(CountCoup(state), row.coupCount);
        const TCoupResult result = EvaluateCoup(state, row.number);
        EXPECT_EQ(state.History[0], row.number);
        EXPECT_EQ(state.History[1], row.number);
        EXPECT_EQ(state.BetFlag, row.betFlag);
        EXPECT_EQ(state.Win, row.win);
        EXPECT_EQ(state.Stake, row.stake);
        EXPECT_EQ(state.NetStaked, row.netStaked);
        EXPECT_EQ(state.Balance, row.balance);
        EXPECT_EQ(state.TargetLevel, 150);
        EXPECT_EQ(state.LossLevel, 50);
        EXPECT_EQ(result.TargetReached, row.targetReached);
        EXPECT_EQ(result.LossLimitReached, row.lossLimitReached);
        if (row.betFlag == 1) {
            for (std::size_t i = 0; i < ExpectedBetSlots.size(); ++i) {
                EXPECT_EQ(state.History[static_cast<std::size_t>(ExpectedBetSlots[i])], row.bet[i])
                    << "bet slot " << ExpectedBetSlots[i];
            }
        }
    }
    for (std::size_t k = 1; k < state.History.size(); ++k) {
        const std::int32_t expected = k <= ExampleFinalHistory.size() ? ExampleFinalHistory[k - 1] : NoNumber;
        EXPECT_EQ(state.History[k], expected) << "slot " << k;
    }
    EXPECT_EQ(state.StartBalance, 100);
    EXPECT_EQ(state.ProfitTarget, 50);
    EXPECT_EQ(state.MaxLoss, 50);
}

// ---------------------------------------------------------------------------
// Helpers for the scenario tests.

TCoupResult Play(TGameState& state, std::initializer_list<std::int32_t> numbers)
{
    TCoupResult result{};
    for (const std::int32_t number : numbers) {
        CountCoup(state);
        result = EvaluateCoup(state, number);
    }
    return result;
}

TGameState NewGame(std::int32_t startBalance, std::int32_t profitTarget, std::int32_t maxLoss)
{
    TGameState state{};
    SetStartBalance(state, startBalance);
    SetProfitTarget(state, profitTarget);
    SetMaxLoss(state, maxLoss);
    ResetGame(state);
    return state;
}

// ---------------------------------------------------------------------------
// The four betting states: with or without a standing bet, rule met or not.

struct BettingCase {
    const char* name;
    bool betStanding;
    std::int32_t number;
    std::int32_t betFlag;
    std::int32_t win;
    std::int32_t stake;
    std::int32_t netStakedChange;
};

void PrintTo(const BettingCase& c, std::ostream* os)
{
    *os << c.name;
}

class BettingState : public testing::TestWithParam<BettingCase> { };

TEST_P(BettingState, FlagWinStakeAndNetStaked)
{
    const BettingCase& c = GetParam();
    TGameState state = NewGame(1000, 500, 500);
    if (c.betStanding) {
        Play(state, {1, 2, 3, 4, 5, 6, 7}); // a bet on 7,6,5,4,3,2,1
        ASSERT_EQ(state.Stake, StakePerCoup);
    } else {
        Play(state, {1, 2, 3, 4, 5}); // too few numbers for a bet
        ASSERT_EQ(state.Stake, 0);
    }
    const std::int32_t before = state.NetStaked;
    CountCoup(state);
    EvaluateCoup(state, c.number);
    EXPECT_EQ(state.BetFlag, c.betFlag);
    EXPECT_EQ(state.Win, c.win);
    EXPECT_EQ(state.Stake, c.stake);
    EXPECT_EQ(state.NetStaked - before, c.netStakedChange);
    EXPECT_EQ(state.Balance, 1000 - state.NetStaked);
}

INSTANTIATE_TEST_SUITE_P(Engine, BettingState,
    testing::Values(
        // no bet standing
        BettingCase{"NoBetRuleNotMet", false, 6, 0, 0, 0, 0},
        BettingCase{"NoBetEmptyMarker", false, NoNumber, 0, 0, 0, 0},
        // bet standing: each of the seven bet numbers and the empty marker hit
        BettingCase{"HitNewest", true, 7, 0, 36, 0, -36}, BettingCase{"HitSecond", true, 6, 0, 36, 0, -36},
        BettingCase{"HitThird", true, 5, 0, 36, 0, -36}, BettingCase{"HitFourth", true, 4, 0, 36, 0, -36},
        BettingCase{"HitFifth", true, 3, 0, 36, 0, -36}, BettingCase{"HitSixth", true, 2, 0, 36, 0, -36},
        BettingCase{"HitOldest", true, 1, 0, 36, 0, -36},
        BettingCase{"HitByEmptyMarker", true, NoNumber, 0, 36, 0, -36},
        // bet standing: any other number continues the bet
        BettingCase{"MissZero", true, 0, 1, 0, 7, 7}, BettingCase{"MissEight", true, 8, 1, 0, 7, 7},
        BettingCase{"MissThirtySix", true, 36, 1, 0, 7, 7}, BettingCase{"MissNegative", true, -1, 1, 0, 7, 7},
        BettingCase{"MissAboveMarker", true, 38, 1, 0, 7, 7}, BettingCase{"MissLowest", true, Lowest, 1, 0, 7, 7}),
    [](const testing::TestParamInfo<BettingCase>& p) { return std::string(p.param.name); });

TEST(BettingState, RuleMetWithoutStandingBetPlacesOne)
{
    TGameState state = NewGame(1000, 500, 500);
    Play(state, {1, 2, 3, 4, 5, 6});
    const std::int32_t before = state.NetStaked;
    Play(state, {7});
    EXPECT_EQ(state.BetFlag, 1);
    EXPECT_EQ(state.Win, 0);
    EXPECT_EQ(state.Stake, 7);
    EXPECT_EQ(state.NetStaked - before, 7);
}

// ---------------------------------------------------------------------------
// Which sequences place a bet.

TEST(BetRule, FirstSixEvaluationsAfterResetNeverBet)
{
    for (const auto& numbers : std::vector<std::vector<std::int32_t>>{
             {1, 2, 3, 4, 5, 6, 7}, {36, 35, 34, 33, 32, 31, 30}, {-5, 100, 0, 1, 2, 3, 4}}) {
        TGameState state = NewGame(100, 50, 50);
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            CountCoup(state);
            EvaluateCoup(state, numbers[i]);
            EXPECT_EQ(state.BetFlag, i < 6 ? 0 : 1) << "evaluation " << i + 1 << " of sequence starting " << numbers[0];
        }
    }
}

TEST(BetRule, BetCoversTheNumberAndTheSixBefore)
{
    TGameState state = NewGame(100, 50, 50);
    Play(state, {40, -3, 0, 5, 6, 7, 8});
    ASSERT_EQ(state.BetFlag, 1);
    constexpr std::array<std::int32_t, 7> expected{8, 7, 6, 5, 0, -3, 40};
    for (std::size_t i = 0; i < ExpectedBetSlots.size(); ++i) {
        EXPECT_EQ(state.History[static_cast<std::size_t>(ExpectedBetSlots[i])], expected[i]) << "slot " << ExpectedBetSlots[i];
    }
}

TEST(BetRule, NoBetWhenSevenNumbersAreNotAllDifferentOrOneIsEmpty)
{
    // The duplicate sits at each distance from the new number in turn.
    for (std::int32_t back = 1; back <= 6; ++back) {
        std::vector<std::int32_t> numbers{10, 11, 12, 13, 14, 15};
        numbers.push_back(numbers[static_cast<std::size_t>(6 - back)]);
        TGameState state = NewGame(100, 50, 50);
        for (const std::int32_t n : numbers) {
            CountCoup(state);
            EvaluateCoup(state, n);
        }
        EXPECT_EQ(state.BetFlag, 0) << "repeat of the number " << back << " back";
    }
    TGameState state = NewGame(100, 50, 50);
    Play(state, {10, 11, 12, NoNumber, 14, 15, 16});
    EXPECT_EQ(state.BetFlag, 0) << "empty marker among the seven";
}

TEST(BetRule, NumberEqualToSlotEightPlacesNoBet)
{
    TGameState state = NewGame(100, 50, 50);
    Play(state, {1, 2, 3, 4, 5, 6, 7});
    ASSERT_EQ(state.BetFlag, 1);
    Play(state, {1}); // the oldest bet number: a hit
    EXPECT_EQ(state.Win, Payout);
    Play(state, {2}); // 2,1,7,6,5,4,3 all differ, but 2 equals slot 8
    EXPECT_EQ(state.History[8], 2);
    EXPECT_EQ(state.BetFlag, 0);
    EXPECT_EQ(state.Win, 0);
    Play(state, {8}); // 8,2,1,7,6,5,4 with slot 8 holding 3
    EXPECT_EQ(state.BetFlag, 1);
}

TEST(BetRule, EmptyMarkerWithStandingBetCountsAsHit)
{
    TGameState state = ExampleStart();
    Play(state, {5, 17, 23, 0, 32, 11, 8, 14});
    ASSERT_EQ(state.Stake, StakePerCoup);
    Play(state, {NoNumber});
    EXPECT_EQ(state.Win, Payout);
    EXPECT_EQ(state.Stake, 0);
    EXPECT_EQ(state.NetStaked, -22);
    EXPECT_EQ(state.Balance, 122);
}

// ---------------------------------------------------------------------------
// Levels: a result only beyond a level, and repeated while beyond it.

struct LevelCase {
    const char* name;
    std::int32_t startBalance;
    std::int32_t profitTarget;
    std::int32_t maxLoss;
    std::vector<std::int32_t> numbers;
    std::int32_t balance;
    bool targetReached;
    bool lossLimitReached;
};

void PrintTo(const LevelCase& c, std::ostream* os)
{
    *os << c.name;
}

class Levels : public testing::TestWithParam<LevelCase> { };

TEST_P(Levels, ResultOfTheLastEvaluation)
{
    const LevelCase& c = GetParam();
    TGameState state = NewGame(c.startBalance, c.profitTarget, c.maxLoss);
    TCoupResult result{};
    for (const std::int32_t n : c.numbers) {
        CountCoup(state);
        result = EvaluateCoup(state, n);
    }
    EXPECT_EQ(state.Balance, c.balance);
    EXPECT_EQ(result.TargetReached, c.targetReached);
    EXPECT_EQ(result.LossLimitReached, c.lossLimitReached);
}

INSTANTIATE_TEST_SUITE_P(Engine, Levels,
    testing::Values(LevelCase{"BalanceOnTargetLevel", 100, 29, 1000, {1, 2, 3, 4, 5, 6, 7, 1}, 129, false, false},
        LevelCase{"OneAboveTargetLevel", 100, 28, 1000, {1, 2, 3, 4, 5, 6, 7, 1}, 129, true, false},
        LevelCase{"BalanceOnLossLevel", 100, 1000, 7, {1, 2, 3, 4, 5, 6, 7}, 93, false, false},
        LevelCase{"NextStakeBelowLossLevel", 100, 1000, 7, {1, 2, 3, 4, 5, 6, 7, 8}, 86, false, true},
        LevelCase{
            "SevenStakesStayAboveLoss", 100, 50, 50, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, 51, false, false},
        LevelCase{
            "EighthStakeReachesLoss", 100, 50, 50, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, 44, false, true},
        LevelCase{
            "LossRepeatsWhileBelow", 100, 50, 50, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, 37, false, true},
        LevelCase{
            "TargetRepeatsWithoutBet", 100, 50, 50, {5, 17, 23, 0, 32, 11, 8, 14, 17, 9, 9, 20}, 151, true, false},
        LevelCase{"NegativeSettingsReportBoth", 100, -10, -20, {5}, 100, true, true},
        LevelCase{"ZeroSettingsReportNothing", 100, 0, 0, {5}, 100, false, false}),
    [](const testing::TestParamInfo<LevelCase>& p) { return std::string(p.param.name); });

TEST(Levels, SettersChangeOnlyTheirFieldsAndReportNothing)
{
    TGameState state = ExampleStart();
    Play(state, {5, 17, 23, 0, 32, 11, 8, 14});
    const TGameState before = state;

    TGameState s = before;
    SetProfitTarget(s, -1000); // would put the balance far above the target level
    TGameState expected = before;
    expected.ProfitTarget = -1000;
    EXPECT_EQ(std::memcmp(&s, &expected, sizeof s), 0) << "SetProfitTarget";
    EXPECT_EQ(s.TargetLevel, 150) << "the level waits for the next evaluation";

    s = before;
    SetMaxLoss(s, -1000);
    expected = before;
    expected.MaxLoss = -1000;
    EXPECT_EQ(std::memcmp(&s, &expected, sizeof s), 0) << "SetMaxLoss";
    EXPECT_EQ(s.LossLevel, 50);

    s = before;
    SetStartBalance(s, 7000);
    expected = before;
    expected.StartBalance = 7000;
    expected.Balance = 7000;
    EXPECT_EQ(std::memcmp(&s, &expected, sizeof s), 0) << "SetStartBalance";
}

// ---------------------------------------------------------------------------
// Reset and counting.

TEST(Reset, EmptiesHistoryAndDropsStandingBetButKeepsMoney)
{
    TGameState state = ExampleStart();
    Play(state, {5, 17, 23, 0, 32, 11, 8, 14});
    ASSERT_EQ(state.Stake, StakePerCoup);
    TGameState expected = state;
    ResetGame(state);
    expected.History.fill(NoNumber);
    expected.CoupCount = 0;
    expected.Stake = 0;
    EXPECT_EQ(std::memcmp(&state, &expected, sizeof state), 0);

    // The dropped bet is not paid out: a bet number now wins nothing.
    Play(state, {14});
    EXPECT_EQ(state.Win, 0);
    EXPECT_EQ(state.NetStaked, 14);
    EXPECT_EQ(state.Balance, 86);
}

TEST(CountCoup, CountsFromResetAndWraps)
{
    TGameState state{};
    EXPECT_EQ(CountCoup(state), 1);
    EXPECT_EQ(CountCoup(state), 2);
    EXPECT_EQ(state.CoupCount, 2);
    EvaluateCoup(state, 5);
    EXPECT_EQ(state.CoupCount, 2) << "an evaluation does not count";
    ResetGame(state);
    EXPECT_EQ(CountCoup(state), 1);
    state.CoupCount = Highest;
    EXPECT_EQ(CountCoup(state), Lowest);
}

// ---------------------------------------------------------------------------
// 32-bit wrapping of amounts and levels.

TEST(Wrapping, BalanceAndLevelsWrapAtBothEnds)
{
    {
        TGameState state = NewGame(Lowest + 3, 0, 0);
        const TCoupResult r = Play(state, {1, 2, 3, 4, 5, 6, 7});
        EXPECT_EQ(state.Balance, Highest - 3) << "start minus one stake wraps to the top";
        EXPECT_TRUE(r.TargetReached);
        EXPECT_FALSE(r.LossLimitReached);
    }
    {
        TGameState state = NewGame(Highest - 10, 0, 0);
        Play(state, {1, 2, 3, 4, 5, 6, 7, 1});
        EXPECT_EQ(state.NetStaked, -29);
        EXPECT_EQ(state.Balance, Lowest + 18) << "a win past the top wraps to the bottom";
    }
    {
        TGameState state = NewGame(Highest, 1, -1);
        const TCoupResult r = Play(state, {5});
        EXPECT_EQ(state.TargetLevel, Lowest);
        EXPECT_EQ(state.LossLevel, Lowest);
        EXPECT_TRUE(r.TargetReached);
        EXPECT_FALSE(r.LossLimitReached);
    }
    {
        TGameState state = NewGame(Lowest, Lowest, 1);
        const TCoupResult r = Play(state, {5});
        EXPECT_EQ(state.TargetLevel, 0);
        EXPECT_EQ(state.LossLevel, Highest);
        EXPECT_FALSE(r.TargetReached);
        EXPECT_TRUE(r.LossLimitReached);
    }
    {
        TGameState state = NewGame(0, 0, 0);
        state.NetStaked = Highest - 3;
        Play(state, {1, 2, 3, 4, 5, 6, 7});
        EXPECT_EQ(state.NetStaked, Lowest + 3);
        EXPECT_EQ(state.Balance, Highest - 2);
        state.NetStaked = Lowest + 10;
        Play(state, {7});
        EXPECT_EQ(state.NetStaked, Highest - 25);
    }
}

// ---------------------------------------------------------------------------
// Random play against the reference model, amounts near both ends included.

TEST(RandomPlay, EngineMatchesReferenceModelAndKeepsInvariants)
{
    for (const std::uint64_t seed : {1U, 2U, 3U, 20240601U}) {
        randomplay::Player player(seed);
        for (int step = 0; step < 100000; ++step) {
            const std::string report = player.Step();
            ASSERT_TRUE(report.empty()) << "seed " << seed << ", step " << step << ": " << report;
        }
        EXPECT_GT(player.Evaluations(), 80000U);
    }
}

// ---------------------------------------------------------------------------
// A long fair game: the hit rate of a standing bet is 7/37 and a betting coup
// returns -7/37 units on average.

TEST(Simulation, StandingBetsFollowTheOddsOfSevenNumbers)
{
    std::mt19937_64 rng(0x6b6f6c76U);
    TGameState state = NewGame(0, 0, 0);
    constexpr int Coups = 2'000'000;
    std::int64_t bettingCoups = 0;
    std::int64_t hits = 0;
    std::int64_t totalResult = 0;
    for (int i = 0; i < Coups; ++i) {
        const bool betStanding = state.Stake == StakePerCoup;
        CountCoup(state);
        EvaluateCoup(state, static_cast<std::int32_t>(randomplay::DrawBelow(rng, 37)));
        if (betStanding) {
            ++bettingCoups;
            hits += state.Win == Payout ? 1 : 0;
            totalResult += state.Win - StakePerCoup;
        } else {
            EXPECT_EQ(state.Win, 0);
        }
    }
    ASSERT_GT(bettingCoups, Coups / 4);
    // The money agrees with the coups: all results, less the stake still standing.
    EXPECT_EQ(-static_cast<std::int64_t>(state.NetStaked), totalResult - state.Stake);

    const double n = static_cast<double>(bettingCoups);
    const double p = 7.0 / 37.0;
    const double hitRate = static_cast<double>(hits) / n;
    const double hitError = std::sqrt(p * (1.0 - p) / n);
    EXPECT_NEAR(hitRate, p, 5.0 * hitError) << hits << " hits in " << bettingCoups << " betting coups";
    const double mean = static_cast<double>(totalResult) / n;
    EXPECT_NEAR(mean, -7.0 / 37.0, 5.0 * Payout * hitError) << "mean result per betting coup";
}

} // namespace
