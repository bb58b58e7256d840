// The figures of a report: Wilson intervals, medians, German numbers, JSON text.
#include "base/GermanNumbers.h"
#include "report/Json.h"
#include "stats/Binomial.h"
#include "stats/RestartComparison.h"
#include "stats/Statistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace {

// Checks the statistics and text helpers of a report against results worked out beforehand, with
// no fixture and no state shared between tests. Interval bounds are compared with a tolerance,
// except at a count of zero or of the total, where they must be exact. The histogram test is one
// running sequence: each step adds to the samples before it, so its expectations depend on the
// order of the steps. The text tests compare whole strings, with separators, signs and escapes.
TEST(Statistics, WilsonIntervalMatchesKnownValues)
{
    struct Case {
        std::uint64_t count;
        std::uint64_t total;
        double low;
        double high;
    };
    // Reference values from the closed formula (z = 1.959964).
    for (const Case& c : {Case{0, 10, 0.0, 0.277533}, Case{10, 10, 0.722467, 1.0}, Case{5, 10, 0.236593, 0.763407},
             Case{42131, 100000, 0.418253, 0.424373}}) {
        const sim::Interval interval = sim::WilsonInterval(c.count, c.total);
        EXPECT_NEAR(interval.low, c.low, 1e-6) << c.count << "/" << c.total;
        EXPECT_NEAR(interval.high, c.high, 1e-6) << c.count << "/" << c.total;
    }
    // At the ends the bounds are exact, so that a report prints them as 0 and 1.
    for (const std::uint64_t total : {1U, 3U, 2000U, 100000U}) {
        // A rounding residue such as 1e-17 would pass the tolerance above but fails here.
        EXPECT_EQ(sim::WilsonInterval(0, total).low, 0.0) << total;
        EXPECT_EQ(sim::WilsonInterval(total, total).high, 1.0) << total;
    }
}

TEST(Statistics, HistogramMedianInsideAndOutsideTheDenseWindow)
{
    sim::Histogram histogram(100, 10);
    EXPECT_FALSE(histogram.Median());
    histogram.Add(95);
    EXPECT_EQ(*histogram.Median(), 95.0);
    histogram.Add(-5000); // outside the window
    // With an even number of samples the median is the mean of the middle two, here -2452.5.
    EXPECT_EQ(*histogram.Median(), (95.0 - 5000.0) / 2);
    histogram.Add(400, 3);
    EXPECT_EQ(*histogram.Median(), 400.0);
    // Built with other arguments than the first histogram, so the merge has to match samples by
    // value: 95 then counts three times.
    sim::Histogram other(0, 2);
    other.Add(95, 2);
    histogram.Merge(other);
    EXPECT_EQ(histogram.Total(), 7U);
    EXPECT_EQ(*histogram.Median(), 95.0); // -5000 95 95 95 400 400 400
    const auto values = histogram.Values();
    ASSERT_EQ(values.size(), 3U);
    EXPECT_EQ(values[0], std::make_pair(std::int64_t{-5000}, std::uint64_t{1}));
    EXPECT_EQ(values[2], std::make_pair(std::int64_t{400}, std::uint64_t{3}));
}

TEST(Statistics, BinomialPValue)
{
    struct Case {
        std::uint64_t k;
        std::uint64_t n;
        double p;
        double expected;
    };
    // Sums of the exact probabilities no larger than P(k), worked with fractions. At 5 of 8
    // the other tail holds the tie P(3) = P(5); at 18 of 100 the mode (19) lies just above
    // k, so the lower tail starts at k itself and the upper one far from the mode.
    const Case cases[] = {
        {2, 10, 0.5, 0.109375},
        {0, 10, 0.5, 0.001953125},
        {5, 10, 0.5, 1.0},
        {3, 20, 0.3, 0.2204182673807094},
        {12, 20, 0.3, 0.005936084198097527},
        {1, 37, 7.0 / 37, 0.006018607028044539},
        {30, 100, 7.0 / 37, 0.007015394617513893},
        {6, 6, 1.0 / 3, 0.0013717421124828531},
        {0, 5, 0.0, 1.0},
        {1, 5, 0.0, 0.0},
        {5, 5, 1.0, 1.0},
        {5, 8, 0.5, 0.7265625},
        {3, 8, 0.5, 0.7265625},
        {0, 8, 0.5, 0.0078125},
        {18, 100, 7.0 / 37, 0.8987935298353312},
        {1, 2, 7.0 / 37, 2 * (7.0 / 37) * (30.0 / 37) + (7.0 / 37) * (7.0 / 37)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.k << " of " << c.n << " at " << c.p);
        EXPECT_NEAR(sim::BinomialTwoSidedPValue(c.k, c.n, c.p), c.expected, 1e-12 + 1e-9 * c.expected);
    }
    // Ten million trials: 1.96 standard deviations off gives about 0.05 (normal
    // approximation with continuity correction, good to far better than 1e-3 here).
    const std::uint64_t n = 10000000;
    const double sd = std::sqrt(n * 0.25);
    const auto k = static_cast<std::uint64_t>(5000000 + std::ceil(1.959963984540054 * sd));
    const double z = (static_cast<double>(k) - 0.5 - 5e6) / sd;
    EXPECT_NEAR(sim::BinomialTwoSidedPValue(k, n, 0.5), std::erfc(z / std::sqrt(2.0)), 1e-3);
    EXPECT_NEAR(sim::BinomialTwoSidedPValue(n / 2, n, 0.5), 1.0, 1e-12);
    EXPECT_LT(sim::BinomialTwoSidedPValue(n / 37, n, 7.0 / 37), 1e-300);
}

// Small cases where one tail holds no term as small as P(k): at 0 of 3 with p = 0.6
// only P(0) = 0.064 counts, although P(3) = 0.216 lies on the far side of the mode.
// Reference values are exact sums of fractions (P(i) <= P(k) * (1 + 1e-7)), so the
// comparison is relative: a wrongly added tail term is far larger than the allowance.
TEST(Statistics, BinomialPValueSearchesATailOnlyWhereItHoldsSmallerTerms)
{
    struct Case {
        std::uint64_t k;
        std::uint64_t n;
        double p;
        double expected;
    };
    const Case cases[] = {
        {0, 3, 3.0 / 5, 0.064},
        {3, 3, 2.0 / 5, 0.064},
        {1, 3, 3.0 / 5, 0.568},
        {2, 3, 3.0 / 5, 1.0},
        {3, 3, 3.0 / 5, 0.28},
        {0, 1, 1.0 / 2, 1.0},
        {1, 1, 7.0 / 37, 0.1891891891891892},
        {0, 1, 7.0 / 37, 1.0},
        {0, 4, 7.0 / 37, 1.0},
        {4, 4, 7.0 / 37, 0.0012811065858269381},
        {1, 4, 7.0 / 37, 0.5678066078634653},
        {0, 2, 1.0 / 2, 0.5},
        {0, 20, 9.0 / 10, 1e-20},
        {20, 20, 1.0 / 10, 1e-20},
        {19, 20, 9.0 / 10, 0.7148201929357016},
        {1, 20, 9.0 / 10, 1.81e-18},
        {0, 37, 7.0 / 37, 0.0010138747988041278},
        {2, 10, 7.0 / 37, 1.0},
        {6, 10, 7.0 / 37, 0.004767772683651851},
        {10, 10, 7.0 / 37, 5.874395188327869e-08},
        {50, 60, 7.0 / 37, 6.785331337653487e-27},
        {7, 37, 7.0 / 37, 1.0},
        {8, 37, 7.0 / 37, 0.6745573001003198},
        {0, 6, 1.0 / 6, 0.5981224279835391},
        {3, 6, 1.0 / 6, 0.062285665294924554},
        {2, 12, 3.0 / 4, 3.7610530853271484e-05},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.k << " of " << c.n << " at " << c.p);
        EXPECT_NEAR(sim::BinomialTwoSidedPValue(c.k, c.n, c.p), c.expected, 1e-9 * c.expected);
    }
}

TEST(Statistics, RestartComparisonCountsFinishedGamesOnly)
{
    sim::RestartComparison comparison(100);
    EXPECT_FALSE(comparison.TargetShare());
    EXPECT_FALSE(comparison.PValue(0.5));
    EXPECT_FALSE(comparison.MeanResult());
    comparison.Add(sim::StopReason::Limit, 86);
    comparison.Add(sim::StopReason::Target, 129);
    comparison.Add(sim::StopReason::End, 300); // unfinished: counted apart
    EXPECT_EQ(comparison.Finished(), 2U);
    EXPECT_EQ(comparison.Targets(), 1U);
    EXPECT_EQ(comparison.Stopped()[sim::IndexOf(sim::StopReason::End)], 1U);
    EXPECT_EQ(*comparison.TargetShare(), 0.5);
    EXPECT_EQ(*comparison.MeanResult(), (-14.0 + 29.0) / 2);
    EXPECT_NEAR(*comparison.PValue(0.5), 1.0, 1e-12);
}

TEST(Statistics, AResultIntervalNeedsTwoBettingCoups)
{
    sim::Tally tally(100);
    EXPECT_FALSE(tally.ResultPerBettingCoup());
    sim::Game game(sim::GameSettings{});
    for (const std::int32_t number : {1, 2, 3, 4, 5, 6, 7, 8}) {
        game.Play(number); // spins without a bet, then one lost bet
    }
    ASSERT_EQ(game.BettingCoups(), 1);
    tally.Add(game, sim::StopReason::End);
    EXPECT_EQ(*tally.ResultPerBettingCoup(), -7.0);
    EXPECT_FALSE(tally.ResultPerBettingCoupInterval());
    tally.Add(game, sim::StopReason::End);
    ASSERT_TRUE(tally.ResultPerBettingCoupInterval());
    EXPECT_EQ(tally.ResultPerBettingCoupInterval()->low, -7.0); // no spread
}

TEST(Text, GermanNumbers)
{
    EXPECT_EQ(sim::GroupedInteger(0), "0");
    EXPECT_EQ(sim::GroupedInteger(100000), "100.000");
    EXPECT_EQ(sim::GroupedInteger(-1234567), "-1.234.567");
    EXPECT_EQ(sim::GermanDecimal(1234.567, 2), "1.234,57");
    EXPECT_EQ(sim::GermanDecimal(-7.0 / 37.0, 4), "-0,1892");
    EXPECT_EQ(sim::GermanDecimal(-0.00001, 2), "0,00");
    EXPECT_EQ(sim::GermanDecimal(27.0, 0), "27");
    EXPECT_EQ(sim::GermanPercent(0.42131, 2), "42,13 %");
    EXPECT_EQ(sim::SignedGermanDecimal(17.0, 4), "+17,0000");
    EXPECT_EQ(sim::SignedGermanDecimal(-7.0 / 37.0, 4), "-0,1892");
    EXPECT_EQ(sim::GermanDecimal(0.125, 2), "0,12"); // rounded as printf does: to even
    EXPECT_EQ(sim::GermanDecimal(1e21, 0), "1.000.000.000.000.000.000.000");
    EXPECT_EQ(sim::GermanScientific(2.345e-13, 1), "2,3e-13");
    EXPECT_EQ(sim::SignedGermanDecimal(0.00001, 2), "0,00");
}

TEST(Text, JsonStringsAndNumbers)
{
    EXPECT_EQ(sim::JsonString("a\"b\\c\n"), "\"a\\\"b\\\\c\\u000a\"");
    EXPECT_EQ(sim::JsonString("Spiele/ä.txt"), "\"Spiele/ä.txt\"");
    EXPECT_EQ(sim::JsonString("x\xFFy"), "\"x\\ufffdy\"");
    EXPECT_EQ(sim::JsonNumber(std::optional<double>(0.5)), "0.5");
    EXPECT_EQ(sim::JsonNumber(std::optional<double>()), "null");
    EXPECT_EQ(sim::JsonNumber(std::optional<double>(std::nan(""))), "null");
    // JSON has no infinities: a number that overflowed is unknown, not "inf".
    for (const double infinite : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(sim::JsonNumber(std::optional<double>(infinite)), "null");
    }
    EXPECT_EQ(sim::JsonNumber(std::optional<double>(std::numeric_limits<double>::max())), "1.7976931348623157e+308");
    EXPECT_EQ(sim::JsonNumber(std::optional<double>(-5e-324)), "-5e-324");
}

} // namespace
