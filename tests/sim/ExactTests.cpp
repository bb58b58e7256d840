// The exact figures against the engine itself: every spin sequence of a small wheel
// played through sim::Game, and the player's wheel against a seeded simulation.
#include "Exact.h"
#include "ExactWindow.h"
#include "Simulate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <numeric>
#include <vector>

#ifndef KOLVARIN_SIM_LONGEST_SEQUENCE
#define KOLVARIN_SIM_LONGEST_SEQUENCE 8
#endif
#ifndef KOLVARIN_SIM_BETTING_COUPS
#define KOLVARIN_SIM_BETTING_COUPS 10000000
#endif

namespace {

using sim::GameOutcome;
using sim::StopReason;
using Counts = std::map<GameOutcome, std::uint64_t>;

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

Counts EngineCounts(const sim::GameSettings& settings, std::int32_t wheel, std::int32_t spins)
{
    std::vector<std::uint64_t> powers{1};
    for (std::int32_t k = 0; k < spins; ++k) {
        powers.push_back(powers.back() * static_cast<std::uint64_t>(wheel));
    }
    Counts counts;
    Enumerate(sim::Game(settings), 0, spins, wheel, powers, counts);
    return counts;
}

struct SmallWheelCase {
    std::int32_t wheel;
    std::int32_t spins;
    sim::GameSettings game;
};

// Levels out of reach (only the rule), levels hit by a hit or by stakes, a loss at
// the first stake, levels crossed or passed before the first coup. Every sequence
// is played, so the sizes stay near 10^7 sequences.
const SmallWheelCase SmallWheelCases[] = {
    {8, 8, {100, 50, 50}},
    {8, 8, {100, 20, 7}},
    {10, 7, {0, 28, 13}},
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
        const Counts engine = EngineCounts(c.game, c.wheel, c.spins);
        const Counts exact = sim::CountOutcomes(c.game, c.wheel, c.spins);
        EXPECT_EQ(exact, engine);
        const std::uint64_t total = std::accumulate(
            exact.begin(), exact.end(), std::uint64_t{0}, [](std::uint64_t s, const auto& e) { return s + e.second; });
        EXPECT_EQ(total, static_cast<std::uint64_t>(std::pow(c.wheel, c.spins)));
    }
}

} // namespace
