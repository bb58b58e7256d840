// The command line's checks that need no run: numbers, the engine's 32-bit range,
// and --plot in a build that draws no plots.
#include "Arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Words = std::vector<std::string>;

TEST(Arguments, RefusesWhatTheEngineCannotPlay)
{
    for (const Words& words : {
             Words{"simulate", "--games", "12x"},
             Words{"simulate", "--start", "+-5"},
             Words{"simulate", "--start", "2147483647", "--target", "1"},
             Words{"simulate", "--start", "-2147483648", "--limit", "1"},
             Words{"simulate", "--max-coups", "59652321"}, // start 100: 100 + 36 M leaves the range
             Words{"backtest", "f.txt", "--start", "-2147483600", "--limit", "100"},
         }) {
        EXPECT_THROW(simcli::ParseArguments(words, 1), simcli::UsageError) << words[1] << " " << words[2];
    }
    EXPECT_EQ(simcli::ParseArguments({"simulate", "--start", "+5"}, 1).simulate.game.start, 5);
    EXPECT_EQ(simcli::ParseArguments({"simulate", "--max-coups", "59652320"}, 1).simulate.maxCoups, 59652320);
}

// exact plays until a notice unless capped; sweep takes its grids and one start.
TEST(Arguments, ExactAndSweepSettings)
{
    const auto exact = simcli::ParseArguments({"exact", "--limit", "80"}, 1);
    EXPECT_EQ(exact.command, simcli::Command::Exact);
    EXPECT_FALSE(exact.exact.maxCoups);
    EXPECT_EQ(exact.exact.game.limit, 80);
    EXPECT_EQ(simcli::ParseArguments({"exact", "--max-coups=300"}, 1).exact.maxCoups, 300);

    const auto sweep = simcli::ParseArguments(
        {"sweep", "--targets", "10:100:10", "--limits=5", "--start", "200", "--csv", "-", "--threads", "3"}, 1);
    EXPECT_EQ(sweep.command, simcli::Command::Sweep);
    EXPECT_EQ(sweep.sweep.targets.Count(), 10);
    EXPECT_EQ(sweep.sweep.limits.first, 5);
    EXPECT_EQ(sweep.sweep.limits.Count(), 1);
    EXPECT_EQ(sweep.sweep.start, 200);
    EXPECT_FALSE(sweep.sweep.maxCoups);
    EXPECT_EQ(sweep.csv, "-");
    EXPECT_EQ(sweep.simulate.threads, 3U);

    EXPECT_TRUE(simcli::ParseArguments({"backtest", "f.txt", "--restart"}, 1).backtest.restart);
}

TEST(Arguments, PlotWithoutChartsIsAUsageError)
{
    const Words words{"simulate", "--plot", "bild.png"};
    EXPECT_EQ(simcli::ParseArguments(words, 1, true).plot, "bild.png");
    try {
        simcli::ParseArguments(words, 1, false);
        ADD_FAILURE() << "--plot accepted without charts";
    } catch (const simcli::UsageError& error) {
        EXPECT_EQ(std::string(error.what()), "Option --plot: dieser Build zeichnet keine Diagramme");
    }
    EXPECT_EQ(simcli::UsageText(true).find("nicht in diesem Build"), std::string::npos);
    EXPECT_NE(simcli::UsageText(false).find("nicht in diesem Build"), std::string::npos);
}

} // namespace
