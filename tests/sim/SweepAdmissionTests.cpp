// A sweep is admitted or refused before anything large is allocated: requests one
// step either side of each bound (points, 32-bit levels, time, memory), and the
// figures its refusal gives.
#include "exact/ExactBand.h"
#include "exact/ExactLimits.h"
#include "exact/Sweep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <regex>
#include <string>

namespace {

constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
constexpr double GiB = 1024.0 * 1024 * 1024;

// The refusal of CheckSweep, or "" when the grid is admitted.
std::string Refusal(const sim::SweepOptions& options, unsigned threads = 1)
{
    try {
        sim::CheckSweep(options, threads);
    } catch (const sim::ExactError& error) {
        return error.what();
    }
    return "";
}

sim::SweepOptions SinglePoint(std::int32_t target, std::int32_t limit, std::int32_t start = 0)
{
    sim::SweepOptions options;
    options.start = start;
    options.targets = {target, target, 1};
    options.limits = {limit, limit, 1};
    return options;
}

// "2,1 GiB" for bytes, tenths of 2^30 rounded up: never less than the request needs.
std::string GibFigure(double bytes)
{
    const double tenths = bytes * 10 / GiB;
    auto whole = static_cast<std::int64_t>(tenths);
    if (static_cast<double>(whole) < tenths) {
        ++whole;
    }
    return std::to_string(whole / 10) + "," + std::to_string(whole % 10) + " GiB";
}

// The smallest distance whose single point is refused, by bisection on the check.
std::int32_t SmallestRefusedDistance(unsigned threads)
{
    std::int32_t admitted = 1;
    std::int32_t refused = 1 << 30;
    EXPECT_EQ(Refusal(SinglePoint(admitted, 0), threads), "");
    EXPECT_NE(Refusal(SinglePoint(refused, 0), threads), "");
    while (refused - admitted > 1) {
        const std::int32_t middle = admitted + (refused - admitted) / 2;
        (Refusal(SinglePoint(middle, 0), threads).empty() ? admitted : refused) = middle;
    }
    return refused;
}

// At the memory bound: one unit less is admitted, and the refusal names a need just
// above 2 GiB, rounded up, beside the bound itself. The estimate it is refused by
// lies on either side of 2^31 bytes there (its agreement with what a sweep really
// allocates is SweepMemoryTest's).
TEST(SweepAdmission, MemoryAtTheBound)
{
    for (const unsigned threads : {1U, 3U}) {
        SCOPED_TRACE(::testing::Message() << threads << " threads");
        const std::int32_t refused = SmallestRefusedDistance(threads);
        const std::string message = Refusal(SinglePoint(refused, 0), threads);
        EXPECT_NE(message.find("bräuchte 2,1 GiB Speicher (höchstens 2,0 GiB)"), std::string::npos) << message;
        EXPECT_GT(sim::SweepMemory(SinglePoint(refused, 0), threads), sim::MaxExactBytes);
        EXPECT_LE(sim::SweepMemory(SinglePoint(refused - 1, 0), threads), sim::MaxExactBytes);
        EXPECT_EQ(sim::MaxExactBytes, 2 * GiB);
        // The same distance split between target and limit, and at another start.
        EXPECT_EQ(Refusal(SinglePoint(refused / 2, refused - refused / 2, 1000), threads), message);
        EXPECT_EQ(Refusal(SinglePoint(refused / 2, refused - refused / 2 - 1, 1000), threads), "");
    }
}

// The figure of a refusal far from the bound: the estimate in tenths of a GiB (2^30
// bytes), rounded up.
TEST(SweepAdmission, MemoryFigureInTheRefusal)
{
    sim::SweepOptions two = SinglePoint(5000000, 5000000);
    two.targets = {5000000, 5000001, 1};
    sim::SweepOptions capped = SinglePoint(1500000, 1500000);
    capped.maxCoups = 10;
    for (const auto& [options, threads] : {std::pair{SinglePoint(12000000, 8000000), 1U}, std::pair{two, 1U},
             std::pair{two, 2U}, std::pair{capped, 1U}}) {
        const double bytes = sim::SweepMemory(options, threads);
        SCOPED_TRACE(::testing::Message() << bytes << " bytes on " << threads << " threads");
        ASSERT_GT(bytes, sim::MaxExactBytes);
        // Not a whole number of tenths, so that the rounding shows.
        ASSERT_GT(std::ceil(bytes * 10 / GiB) - bytes * 10 / GiB, 0.05);
        EXPECT_NE(Refusal(options, threads).find("bräuchte " + GibFigure(bytes) + " Speicher (höchstens 2,0 GiB)"),
            std::string::npos)
            << Refusal(options, threads);
    }
    EXPECT_EQ(GibFigure(2 * GiB + 1), "2,1 GiB");
    EXPECT_EQ(GibFigure(37.21 * GiB), "37,3 GiB");
}

// The solves running at once are the largest distances: with two threads, two large
// ones beside many small ones need the memory of both large solves.
TEST(SweepAdmission, ThreadsHoldTheLargestSolvesAtOnce)
{
    const std::int32_t single = SmallestRefusedDistance(1);
    sim::SweepOptions grid = SinglePoint(0, 0);
    const std::int32_t large = single * 2 / 3;
    grid.targets = {0, large, large / 4}; // 0, large / 4, ..., large
    grid.limits = {0, 1, 1};
    EXPECT_EQ(Refusal(grid, 1), "");
    EXPECT_NE(Refusal(grid, 2).find("Speicher"), std::string::npos);
    EXPECT_GT(sim::SweepMemory(grid, 2) - sim::SweepMemory(grid, 1), 0.5 * sim::SweepMemory(SinglePoint(large, 0), 1));
}

// The number of points: exactly 10^6 are admitted; the refusal names the product.
TEST(SweepAdmission, PointsAtTheBound)
{
    sim::SweepOptions options = SinglePoint(0, 0);
    options.targets = {1, 1000, 1};
    options.limits = {1, 1000, 1};
    EXPECT_EQ(Refusal(options), "");
    options.limits = {1, 1001, 1};
    const std::string message = Refusal(options);
    const std::regex figures("Raster mit ([0-9.]+) Punkten: höchstens ([0-9.]+) erlaubt");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(message, match, figures)) << message;
    auto digits = [](std::string text) {
        std::erase(text, '.');
        return text;
    };
    EXPECT_EQ(digits(match[1]), "1001000");
    EXPECT_EQ(digits(match[2]), "1000000");
    // A written end past the last point adds none.
    options.limits = {1, 2000, 2};
    EXPECT_EQ(Refusal(options), "");
}

// The 32-bit check takes the last point on the grid, not the written end: a grid whose
// end lies beyond the range but whose points do not is admitted (its levels cross, so
// it needs no work), one whose last point leaves it is refused.
TEST(SweepAdmission, LevelsOfTheLastPointOnTheGrid)
{
    // Target levels up to 100 + Max - 190 (+ 36 for a hit); the loss levels above them.
    sim::SweepOptions high = SinglePoint(0, -(Max - 150), 100);
    high.targets = {10, Max, Max - 200};
    ASSERT_EQ(high.targets.Count(), 2);
    EXPECT_EQ(Refusal(high), "");
    const auto points = sim::Sweep(high, 1);
    ASSERT_EQ(points.size(), 2U);
    EXPECT_EQ(points[1].target, Max - 190);
    EXPECT_EQ(points[1].limitChance, 1.0);
    high.targets = {10, Max, Max - 140}; // the last point's hit leaves the range
    EXPECT_NE(Refusal(high).find("32-Bit"), std::string::npos);

    // Loss levels down to -100 - (Max - 290) (- 7 for a lost stake).
    sim::SweepOptions low = SinglePoint(-(Max - 250), 0, -100);
    low.limits = {10, Max, Max - 300};
    ASSERT_EQ(low.limits.Count(), 2);
    EXPECT_EQ(Refusal(low), "");
    EXPECT_EQ(sim::Sweep(low, 1).size(), 2U);
    low.limits = {10, Max, Max - 100};
    EXPECT_NE(Refusal(low).find("32-Bit"), std::string::npos);
}

// The work summed over the distances: a grid just at the bound is admitted, one more
// distance's work refuses it as taking minutes.
TEST(SweepAdmission, TimeAtTheBound)
{
    constexpr std::int32_t Cap = 1000;
    sim::SweepOptions options = SinglePoint(0, 0, 1000);
    options.maxCoups = Cap;
    options.limits = {100, 100, 1};
    // The most successive distances 100, 101, ... whose work fits.
    double work = 0;
    std::int32_t count = 0;
    while (work + sim::BandWork(100 + count, Cap) <= sim::MaxExactWork) {
        work += sim::BandWork(100 + count, Cap);
        ++count;
    }
    options.targets = {0, count - 1, 1};
    EXPECT_EQ(Refusal(options), "");
    options.targets = {0, count, 1};
    EXPECT_NE(Refusal(options).find("Minuten"), std::string::npos);
}

} // namespace
