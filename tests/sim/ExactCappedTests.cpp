// Games under a cap from the bet chain and the phases' time (CappedByBets) against
// a brute force over coups: one walk of the whole chain per count of betting coups
// so far, which follows every coup of every game. The bounds of one exact request,
// and its cancellation.
#include "exact/Exact.h"
#include "exact/ExactBets.h"
#include "exact/ExactLimits.h"
#include "exact/Sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <future>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace {

using sim::StopReason;

struct Brute {
    std::array<double, sim::StopReasonCount> stopped{};
    std::vector<double> coups;
    std::vector<double> bettingCoups;
    std::vector<double> balances; // offsets -7 .. width + 35 from the loss level
};

// Layer c holds the games with c betting coups so far; before each coup the mass
// with a standing bet moves up one layer, as that coup is a betting coup.
Brute BruteForce(const sim::GameSettings& game, std::int32_t cap)
{
    const sim::Levels levels = sim::LevelsOf(game);
    const std::int64_t width = levels.Width();
    const auto weights = sim::chain::Weights<double>::Of(sim::PlayerWheel);
    const auto layers = static_cast<std::size_t>(cap) + 1;
    std::vector<sim::chain::Walk<double>> walk;
    for (std::size_t c = 0; c < layers; ++c) {
        walk.emplace_back(width, weights);
    }
    walk[0].Put(0, game.start - levels.loss, 1.0);
    Brute b;
    b.coups.assign(layers, 0.0);
    b.bettingCoups.assign(layers, 0.0);
    b.balances.assign(static_cast<std::size_t>(width + 43), 0.0);
    for (std::int32_t k = 1; k <= cap; ++k) {
        for (std::size_t c = static_cast<std::size_t>(k); c-- > 0;) {
            double* from = walk[c].MutableState(sim::chain::BetState);
            double* to = walk[c + 1].MutableState(sim::chain::BetState);
            for (std::size_t x = 0; x < walk[c].Width(); ++x) {
                to[x] += from[x];
                from[x] = 0;
            }
        }
        for (std::size_t c = 0; c < layers; ++c) {
            walk[c].Step([&](StopReason reason, std::ptrdiff_t offset, double amount) {
                b.stopped[static_cast<std::size_t>(reason)] += amount;
                b.coups[static_cast<std::size_t>(k)] += amount;
                b.bettingCoups[c] += amount;
                b.balances[static_cast<std::size_t>(offset + 7)] += amount;
            });
        }
    }
    for (std::size_t c = 0; c < layers; ++c) {
        for (std::size_t s = 0; s < sim::chain::RuleStates; ++s) {
            const double* m = walk[c].State(s);
            for (std::size_t x = 0; x < walk[c].Width(); ++x) {
                b.stopped[static_cast<std::size_t>(StopReason::Cap)] += m[x];
                b.coups.back() += m[x];
                b.bettingCoups[c] += m[x];
                b.balances[x + 7] += m[x];
            }
        }
    }
    while (b.bettingCoups.size() > 1 && b.bettingCoups.back() == 0) {
        b.bettingCoups.pop_back();
    }
    return b;
}

void ExpectSame(
    const std::vector<double>& actual, const std::vector<double>& expected, const char* what, double tolerance = 1e-14)
{
    SCOPED_TRACE(what);
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "at " << i;
    }
}

struct CapCase {
    sim::GameSettings game;
    std::int32_t cap = 0;
};

constexpr std::int32_t Int32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t Int32Min = std::numeric_limits<std::int32_t>::min();

// Caps below the first bet (placed at coup 7 at the earliest) and at it, a loss
// level that the first stake reaches at the cap's own coup, starts beside the loss
// level (the first stake ends the game, or leaves the balance on it), a start on
// the target level, bands of 36 and 37 balances (a hit from the first bet lands
// on the target level or beyond it), negative levels, a wide band under a short
// cap, a cap far beyond the games' length, and the 32-bit edges.
const CapCase CapCases[] = {
    {{100, 50, 50}, 1},
    {{100, 50, 50}, 6},
    {{100, 50, 50}, 7},
    {{100, 50, 50}, 8},
    {{100, 50, 50}, 60},
    {{100, 50, 50}, 300},
    {{100, 0, 0}, 7},
    {{100, 0, 0}, 25},
    {{100, 0, 6}, 30},
    {{100, 0, 7}, 40},
    {{100, 0, 50}, 80},
    {{0, 29, 7}, 150},
    {{0, 28, 7}, 150},
    {{0, 3, 300}, 200},
    {{-50, 20, 30}, 200},
    {{100, 1000, 1000}, 60},
    {{100, 10, 10}, 600},
    {{100, 6, 15}, 112},
    {{100, 22, 0}, 112},
    {{Int32Max - 36 - 60, 60, 60}, 150},
    {{Int32Min + 7 + 60, 60, 60}, 150},
};

TEST(ExactCappedTest, BetChainWithPhasesMatchesTheBruteForce)
{
    std::array<int, sim::StopReasonCount> reasonsSeen{};
    for (const CapCase& c : CapCases) {
        SCOPED_TRACE(::testing::Message() << "start " << c.game.start << ", target " << c.game.target << ", limit "
                                          << c.game.limit << ", cap " << c.cap);
        const sim::Levels levels = sim::LevelsOf(c.game);
        const Brute expected = BruteForce(c.game, c.cap);
        const sim::CappedFigures actual = sim::CappedByBets(levels.Width(), c.game.start - levels.loss, c.cap);
        for (std::size_t r = 0; r < sim::StopReasonCount; ++r) {
            EXPECT_NEAR(actual.stopped[r], expected.stopped[r], 1e-14) << "reason " << r;
            reasonsSeen[r] += expected.stopped[r] > 1e-3 ? 1 : 0;
        }
        ExpectSame(actual.coups, expected.coups, "coups");
        ExpectSame(actual.bettingCoups, expected.bettingCoups, "betting coups");
        ExpectSame(actual.balances, expected.balances, "final balances");

        // The request's figures, whichever way it is computed.
        sim::ExactOptions options;
        options.game = c.game;
        options.maxCoups = c.cap;
        const sim::ExactResult r = sim::ComputeExact(options);
        double meanBetting = 0;
        for (std::size_t i = 0; i < expected.bettingCoups.size(); ++i) {
            meanBetting += static_cast<double>(i) * expected.bettingCoups[i];
        }
        EXPECT_NEAR(r.stopped[0], expected.stopped[0], 1e-12);
        EXPECT_NEAR(r.stopped[1], expected.stopped[1], 1e-12);
        EXPECT_NEAR(r.stopped[2], expected.stopped[2], 1e-12);
        EXPECT_NEAR(r.meanBettingCoups, meanBetting, 1e-10 * std::max(1.0, meanBetting));
        ASSERT_TRUE(r.medianBettingCoups.has_value());
    }
    // The table reaches every way a game ends.
    EXPECT_GE(reasonsSeen[static_cast<std::size_t>(StopReason::Target)], 3);
    EXPECT_GE(reasonsSeen[static_cast<std::size_t>(StopReason::Limit)], 3);
    EXPECT_GE(reasonsSeen[static_cast<std::size_t>(StopReason::Cap)], 3);
}

// A cap that the bet chain's way would take, but which the games do not reach
// before less than 10^-12 is left undecided: the figures are those without it.
TEST(ExactCappedTest, CapsBeyondTheGamesGiveTheFiguresWithoutThem)
{
    for (const sim::GameSettings game : {sim::GameSettings{100, 6, 15}, sim::GameSettings{100, 22, 0}}) {
        SCOPED_TRACE(::testing::Message() << "target " << game.target << ", limit " << game.limit);
        sim::ExactOptions options;
        options.game = game;
        const sim::ExactResult free = sim::ComputeExact(options);
        options.maxCoups = 112;
        const sim::ExactResult capped = sim::ComputeExact(options);
        EXPECT_LT(capped.coups.size(), 112U); // the walk ended at the tolerance
        EXPECT_EQ(capped.coups, free.coups);
        EXPECT_EQ(capped.meanCoups, free.meanCoups);
        EXPECT_EQ(capped.bettingCoups, free.bettingCoups);
        EXPECT_LT(capped.stopped[2], 1e-12);
    }
}

// The brute force itself: all mass accounted for, and the coup at which the first
// bet can first be placed.
TEST(ExactCappedTest, BruteForceAccountsForEveryGame)
{
    const Brute b = BruteForce({100, 0, 0}, 7);
    EXPECT_NEAR(b.stopped[0] + b.stopped[1] + b.stopped[2], 1, 1e-15);
    EXPECT_EQ(b.coups[6], 0);
    EXPECT_GT(b.coups[7], 0.5); // the limit at coup 7, and the cap with it
    EXPECT_NEAR(b.stopped[1] + b.stopped[2], 1, 1e-15);
    EXPECT_EQ(b.bettingCoups.size(), 1U);
}

// Where a request is computed apart from its bounds.
std::string RefusalOf(const sim::ExactOptions& options)
{
    try {
        sim::CheckExact(options);
    } catch (const sim::ExactError& error) {
        return error.what();
    }
    return {};
}

sim::ExactOptions Symmetric(std::int64_t width, std::optional<std::int32_t> cap)
{
    sim::ExactOptions options;
    const auto half = static_cast<std::int32_t>((width - 1) / 2);
    options.game = {0, half, static_cast<std::int32_t>(width - 1 - half)};
    options.maxCoups = cap;
    return options;
}

// The largest value in [low, high] for which `fits` holds, `fits(low)` given.
template <typename Fits> std::int64_t LargestFitting(std::int64_t low, std::int64_t high, Fits fits)
{
    while (low < high) {
        const std::int64_t mid = low + (high - low + 1) / 2;
        (fits(mid) ? low : high) = fits(mid) ? mid : mid - 1;
    }
    return low;
}

// Under a cap, the memory of the bet chain's way bounds the widest band (the walk
// over coups would need 19 values per balance), and its time the longest cap of a
// wide band (the walk would need width * 30 operations per coup): each is taken
// one step below its bound and refused one step above, the memory with its figures.
TEST(ExactCappedTest, RequestBoundsUnderACap)
{
    const std::int64_t widest = LargestFitting(
        1000, 1LL << 32, [](std::int64_t width) { return sim::CappedByBetsBytes(width, 1) <= sim::MaxExactBytes; });
    EXPECT_GT(widest, 250000000); // some 8 bytes per balance
    EXPECT_EQ(RefusalOf(Symmetric(widest - (widest % 2 == 0 ? 1 : 0), 1)), "");
    const std::string memory = RefusalOf(Symmetric(widest + (widest % 2 == 0 ? 1 : 2), 1));
    EXPECT_NE(memory.find("bräuchte 2,1 GiB Speicher (höchstens 2,0 GiB)"), std::string::npos) << memory;

    const std::int64_t width = 1000001;
    const std::int64_t longest = LargestFitting(1000, Int32Max, [&](std::int64_t cap) {
        return sim::CappedByBetsWork(width, width / 2, static_cast<std::int32_t>(cap)) <= sim::MaxExactWork;
    });
    EXPECT_GT(longest, 10000);
    EXPECT_LT(longest, 100000);
    EXPECT_EQ(RefusalOf(Symmetric(width, static_cast<std::int32_t>(longest))), "");
    const std::string time = RefusalOf(Symmetric(width, static_cast<std::int32_t>(longest + 1)));
    EXPECT_NE(time.find("Minuten"), std::string::npos) << time;

    // Requests the walk alone refused are now computed: a band of a million
    // balances under a cap of 2000 coups.
    sim::ExactOptions wide = Symmetric(width, 2000);
    const sim::ExactResult r = sim::ComputeExact(wide);
    EXPECT_NEAR(r.stopped[0] + r.stopped[1] + r.stopped[2], 1, 1e-12);
    EXPECT_NEAR(r.stopped[2], 1, 1e-12); // 2000 coups move the balance by 72000 at most
    EXPECT_TRUE(r.medianBettingCoups.has_value());
}

// Without a cap the walk over coups follows the games until less than 10^-12 is
// left undecided: some twenty times their mean length. Its bound lies between
// 1800 and 2400 for target and limit alike.
TEST(ExactCappedTest, RequestBoundWithoutACap)
{
    const std::int64_t largest = LargestFitting(
        1000, 5000, [](std::int64_t level) { return RefusalOf(Symmetric(2 * level + 1, std::nullopt)).empty(); });
    EXPECT_GE(largest, 1800);
    EXPECT_LE(largest, 2400);
    EXPECT_NE(RefusalOf(Symmetric(2 * largest + 3, std::nullopt)).find("Minuten"), std::string::npos);
}

// A cancelled meter stops every way of computing at its next report of work.
TEST(ExactCappedTest, CancelledComputationsStop)
{
    struct Case {
        const char* what = nullptr;
        std::optional<std::int32_t> cap;
    };
    for (const Case& c : {Case{"bet chain", 100}, Case{"walk to the cap", 300}, Case{"no cap", std::nullopt}}) {
        SCOPED_TRACE(c.what);
        sim::WorkMeter meter;
        meter.Cancel();
        sim::ExactOptions options;
        options.maxCoups = c.cap;
        EXPECT_THROW(sim::ComputeExact(options, &meter), sim::Cancelled);
        EXPECT_NO_THROW(sim::ComputeExact(options));
    }
    sim::WorkMeter sweepMeter;
    sweepMeter.Cancel();
    sim::SweepOptions sweep;
    sweep.targets = {10, 50, 10};
    sweep.limits = {10, 50, 10};
    EXPECT_THROW(sim::Sweep(sweep, 2, &sweepMeter), sim::Cancelled);

    // From another thread, once the computation has reported progress: a walk of
    // seconds ends at once.
    std::atomic<std::uint64_t> share{0};
    sim::WorkMeter meter(&share);
    sim::ExactOptions options;
    options.game = {100, 1000, 1000};
    auto running = std::async(std::launch::async, [&] { return sim::ComputeExact(options, &meter); });
    while (share.load() == 0 && running.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        std::this_thread::yield();
    }
    meter.Cancel();
    EXPECT_THROW(running.get(), sim::Cancelled);
}

} // namespace

namespace {

// Without the distribution of coups every other figure is the same, the final
// balances from the chain of betting coups against those of the walk over coups;
// and settings whose walk over coups would take minutes are answered.
TEST(ExactCappedTest, FiguresWithoutTheDistributionOfCoups)
{
    for (const sim::GameSettings game : {sim::GameSettings{}, sim::GameSettings{100, 0, 50},
             sim::GameSettings{100, 20, 3}, sim::GameSettings{-50, 300, 250}, sim::GameSettings{100, 29, 7}}) {
        SCOPED_TRACE(
            ::testing::Message() << "start " << game.start << ", target " << game.target << ", limit " << game.limit);
        sim::ExactOptions options;
        options.game = game;
        const sim::ExactResult full = sim::ComputeExact(options);
        options.coupsWithoutCap = false;
        const sim::ExactResult quick = sim::ComputeExact(options);
        EXPECT_TRUE(quick.coups.empty());
        EXPECT_EQ(quick.stopped, full.stopped);
        EXPECT_EQ(quick.meanCoups, full.meanCoups);
        EXPECT_EQ(quick.meanResult, full.meanResult);
        EXPECT_EQ(quick.bettingCoups, full.bettingCoups);
        EXPECT_EQ(quick.medianBettingCoups, full.medianBettingCoups);
        EXPECT_EQ(quick.lowestBalance, full.lowestBalance);
        EXPECT_LT(quick.undecided, 1e-12);
        // Both followed until less than 10^-12 was undecided, each by its own count.
        ExpectSame(quick.finalBalances, full.finalBalances, "final balances", 1e-12);
        EXPECT_GT(*std::max_element(full.finalBalances.begin(), full.finalBalances.end()), 0.01);
    }
    sim::ExactOptions wide;
    wide.game = {100, 3000, 3000};
    EXPECT_NE(RefusalOf(wide).find("Minuten"), std::string::npos);
    wide.coupsWithoutCap = false;
    EXPECT_EQ(RefusalOf(wide), "");
}

} // namespace
