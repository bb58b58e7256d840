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
}

} // namespace
