// The charts' axes: ticks at round values that take in the whole range.
#include "base/GermanNumbers.h"
#include "base/RoundScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

struct Case {
    double low;
    double high;
    int most;
    bool whole;
    std::vector<double> ticks;
    int decimals;
};

TEST(RoundScale, TicksAtRoundValuesAroundTheRange)
{
    const std::vector<Case> cases{
        {0, 57.9, 7, false, {0, 10, 20, 30, 40, 50, 60}, 0},
        {42.5, 182.5, 10, true, {40, 60, 80, 100, 120, 140, 160, 180, 200}, 0},
        {0, 14.2, 7, false, {0, 2.5, 5, 7.5, 10, 12.5, 15}, 1}, {0, 0.31, 5, false, {0, 0.1, 0.2, 0.3, 0.4}, 1},
        {0, 3, 10, true, {0, 1, 2, 3}, 0}, // never a step below one
        {0, 11, 8, true, {0, 2, 4, 6, 8, 10, 12}, 0}, {-233.4, -0.2, 6, false, {-250, -200, -150, -100, -50, 0}, 0},
        {7, 7, 5, true, {6, 7, 8}, 0}, // one value: a range around it
    };
    for (const Case& c : cases) {
        const simcli::Scale scale = simcli::RoundScale(c.low, c.high, c.most, c.whole);
        ASSERT_EQ(scale.ticks.size(), c.ticks.size()) << c.low << " to " << c.high;
        for (std::size_t i = 0; i < c.ticks.size(); ++i) {
            EXPECT_NEAR(scale.ticks[i], c.ticks[i], 1e-9) << c.low << " to " << c.high << ", tick " << i;
        }
        EXPECT_EQ(scale.decimals, c.decimals) << c.low << " to " << c.high;
        EXPECT_LE(static_cast<int>(scale.ticks.size()), std::max(c.most, 3));
        EXPECT_LE(scale.low, c.low);
        EXPECT_GE(scale.high, c.high);
    }
}

TEST(RoundScale, InnerScaleKeepsTheRangeAndTheRoundTicksInside)
{
    // A sweep over 10, 20, ... 500: cells centred on the levels.
    const simcli::Scale grid = simcli::InnerScale(5, 505, 6, true);
    EXPECT_EQ(grid.low, 5);
    EXPECT_EQ(grid.high, 505);
    EXPECT_EQ(grid.ticks, (std::vector<double>{100, 200, 300, 400, 500}));
    const simcli::Scale shares = simcli::InnerScale(3.2, 96.7, 6, false);
    EXPECT_EQ(shares.ticks, (std::vector<double>{20, 40, 60, 80}));
}

// The labels along the x axis, as the charts lay them out: every stride-th tick is
// labelled, centred on it. With a width per character as the text model, no two
// labels drawn run together, and a stride one smaller would let some touch.
TEST(RoundScale, LabelStrideKeepsNeighbouringLabelsApart)
{
    struct Range {
        double low;
        double high;
        bool whole;
    };
    const Range ranges[] = {
        {0, 60000, true},
        {-2000000000, -1999000000, true},
        {-2000000000, 2000000000, true},
        {0, 1, false},
        {-0.37, 0.52, false},
        {1, 37, true},
        {0, 1e9, true},
        {999990, 1000010, true},
    };
    constexpr double Gap = 10;
    for (const Range& range : ranges) {
        for (const double width : {150.0, 333.0, 640.0, 1024.0}) {
            for (const double perCharacter : {6.0, 7.3}) {
                SCOPED_TRACE(::testing::Message() << range.low << " to " << range.high << " on " << width << " px");
                const simcli::Scale scale = simcli::RoundScale(range.low, range.high, 11, range.whole);
                std::vector<double> widths;
                double widest = 0;
                for (const double tick : scale.ticks) {
                    widths.push_back(
                        perCharacter * static_cast<double>(sim::GermanDecimal(tick, scale.decimals).size()));
                    widest = std::max(widest, widths.back());
                }
                const double spacing = width / static_cast<double>(scale.ticks.size() - 1);
                const std::size_t stride = simcli::LabelStride(widest, spacing, Gap);
                ASSERT_GE(stride, 1U);
                EXPECT_GE(static_cast<double>(stride) * spacing, widest + Gap);
                if (stride > 1) {
                    EXPECT_LT(static_cast<double>(stride - 1) * spacing, widest + Gap) << "labels left out needlessly";
                }
                for (std::size_t i = stride; i < scale.ticks.size(); i += stride) {
                    const double apart = static_cast<double>(stride) * spacing;
                    EXPECT_GE(apart - (widths[i - stride] + widths[i]) / 2, Gap)
                        << "labels " << i - stride << ", " << i;
                }
            }
        }
    }
    // Exactly a whole number of spacings: no more.
    EXPECT_EQ(simcli::LabelStride(30, 20, 10), 2U);
    EXPECT_EQ(simcli::LabelStride(30, 40, 10), 1U);
    EXPECT_EQ(simcli::LabelStride(30, 0, 10), 1U);
}

} // namespace
