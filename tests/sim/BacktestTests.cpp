// A spin file played as a game: the trace of the engine's worked example, the stop
// at the first notice, and the bounded balance track for plots.
#include "play/Backtest.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

const std::string ExampleFile = KOLVARIN_SIM_TEST_DATA "/example.txt";

// The worked example coup by coup (start 100, target 50, maximum loss 50).
const std::vector<std::string> ExampleTrace{
    "coup,number,stake,win,balance,bet,target,limit",
    "1,5,0,0,100,,0,0",
    "2,17,0,0,100,,0,0",
    "3,23,0,0,100,,0,0",
    "4,0,0,0,100,,0,0",
    "5,32,0,0,100,,0,0",
    "6,11,0,0,100,,0,0",
    "7,8,7,0,93,8 11 32 0 23 17 5,0,0",
    "8,14,7,0,86,14 8 11 32 0 23 17,0,0",
    "9,17,0,36,122,,0,0",
    "10,9,7,0,115,9 17 14 8 11 32 0,0,0",
    "11,9,0,36,151,,1,0",
    "12,20,0,0,151,,1,0",
};

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::string Trace(bool through, sim::BacktestOutcome& outcome, sim::Game& game)
{
    sim::SpinReader reader(ExampleFile);
    std::string trace = sim::TraceHeader();
    outcome = sim::PlayFile(
        game, reader, through, [&trace](const sim::CoupRecord& record) { sim::AppendTraceRow(trace, record); });
    return trace;
}

TEST(Backtest, TraceOfTheExampleFileIsTheWorkedExample)
{
    sim::Game game(sim::GameSettings{});
    sim::BacktestOutcome outcome{};
    EXPECT_EQ(Lines(Trace(true, outcome, game)), ExampleTrace);
    EXPECT_EQ(outcome.stop, sim::StopReason::End);
    ASSERT_TRUE(outcome.firstNotice);
    EXPECT_EQ(outcome.firstNotice->reason, sim::StopReason::Target);
    EXPECT_EQ(outcome.firstNotice->coup, 11);
    EXPECT_EQ(outcome.firstNotice->balance, 151);
    EXPECT_EQ(outcome.unplayed, 0);
    EXPECT_EQ(game.Coups(), 12);
    EXPECT_EQ(game.BettingCoups(), 3); // coups 8, 9 and 11
    EXPECT_EQ(game.Hits(), 2); // coups 9 and 11
    EXPECT_EQ(game.BettingResult(), -7 + 29 + 29); // NetStaked -51 at the end
}

TEST(Backtest, StopsAtTheFirstNotice)
{
    sim::Game game(sim::GameSettings{});
    sim::BacktestOutcome outcome{};
    const auto trace = Lines(Trace(false, outcome, game));
    EXPECT_EQ(trace, std::vector<std::string>(ExampleTrace.begin(), ExampleTrace.end() - 1));
    EXPECT_EQ(outcome.stop, sim::StopReason::Target);
    EXPECT_EQ(game.Coups(), 11);
    EXPECT_EQ(outcome.unplayed, 1); // the 20 of coup 12
}

// Both notices at once: the target is reported, as the program shows its notice first.
TEST(Backtest, TargetComesBeforeLimit)
{
    sim::Game game(sim::GameSettings{100, -10, -20});
    sim::SpinReader reader(ExampleFile);
    const sim::BacktestOutcome outcome = sim::PlayFile(game, reader, false);
    EXPECT_EQ(outcome.stop, sim::StopReason::Target);
    EXPECT_EQ(game.Coups(), 1);
    EXPECT_EQ(outcome.unplayed, 11);
}

std::vector<sim::PlayedGame> Restarting(const std::string& path, const sim::GameSettings& settings)
{
    sim::SpinReader reader(path);
    std::vector<sim::PlayedGame> games;
    sim::PlayFileRestarting(
        settings, reader, [&games](const sim::Game&, const sim::PlayedGame& game) { games.push_back(game); });
    return games;
}

// Each game as worked out by hand from the bet rule: its first number in the file,
// coups, betting coups, hits, final balance and how it ended.
TEST(Backtest, RestartStartsANewGameAfterEachNotice)
{
    using sim::StopReason;
    const std::string restartFile = KOLVARIN_SIM_TEST_DATA "/restart.txt";
    const std::string endsOnNotice = testing::TempDir() + "/restart-ends-on-notice.txt";
    std::ofstream(endsOnNotice) << "1 2 3 4 5 6 7 8 10 11 12 13 14 15 16 12\n";
    const sim::GameSettings small{100, 20, 10};
    const std::vector<std::tuple<std::string, sim::GameSettings, std::vector<sim::PlayedGame>>> cases{
        // The worked example: the target at coup 11, then one number left over.
        {ExampleFile, {}, {{1, 11, 3, 2, 151, StopReason::Target}, {12, 1, 0, 0, 100, StopReason::End}}},
        // Seven new numbers place a bet (93); an eighth new one loses it and bets
        // again (86, below 90). In the second game a repeat of a number of the bet
        // wins (93 + 36 = 129, above 120); three numbers are left over.
        {restartFile, small,
            {{1, 8, 1, 0, 86, StopReason::Limit}, {9, 8, 1, 1, 129, StopReason::Target},
                {17, 3, 0, 0, 100, StopReason::End}}},
        // A file that ends on a notice leaves no unfinished game.
        {endsOnNotice, small, {{1, 8, 1, 0, 86, StopReason::Limit}, {9, 8, 1, 1, 129, StopReason::Target}}},
    };
    for (const auto& [path, settings, expected] : cases) {
        EXPECT_EQ(Restarting(path, settings), expected) << path;
    }
}

// The trace of a restarted file numbers the games and counts coups within each game.
TEST(Backtest, RestartTraceNamesTheGame)
{
    sim::SpinReader reader(KOLVARIN_SIM_TEST_DATA "/restart.txt");
    std::string trace = sim::TraceHeader(true);
    sim::PlayFileRestarting(sim::GameSettings{100, 20, 10}, reader, {},
        [&trace](const sim::CoupRecord& record) { sim::AppendTraceRow(trace, record, true); });
    const auto lines = Lines(trace);
    ASSERT_EQ(lines.size(), 20U);
    EXPECT_EQ(lines[0], "game,coup,number,stake,win,balance,bet,target,limit");
    EXPECT_EQ(lines[8], "1,8,8,7,0,86,8 7 6 5 4 3 2,0,1");
    EXPECT_EQ(lines[9], "2,1,10,0,0,100,,0,0");
    EXPECT_EQ(lines[16], "2,8,12,0,36,129,,1,0");
    EXPECT_EQ(lines[19], "3,3,22,0,0,100,,0,0");
}

// The points kept for each length of the track, the last point added included.
TEST(Backtest, BalanceTrackKeepsNoMorePointsThanItsMaximum)
{
    using Coups = std::vector<std::int64_t>;
    const std::vector<std::pair<std::int64_t, Coups>> cases{
        {0, {0}},
        {3, {0, 1, 2, 3}},
        {4, {0, 2, 4}},
        {5, {0, 2, 4, 5}},
        {7, {0, 2, 4, 7}},
        {12, {0, 4, 8, 12}},
    };
    for (const auto& [lastCoup, expected] : cases) {
        sim::BalanceTrack track(4);
        for (std::int64_t coup = 0; coup <= lastCoup; ++coup) {
            track.Add(coup, static_cast<std::int32_t>(coup));
        }
        Coups kept;
        for (const auto& point : track.Points()) {
            kept.push_back(point.first);
        }
        EXPECT_EQ(kept, expected) << "coups 0 to " << lastCoup;
    }
    for (std::int64_t lastCoup = 0; lastCoup < 200; ++lastCoup) {
        sim::BalanceTrack track(4);
        for (std::int64_t coup = 0; coup <= lastCoup; ++coup) {
            track.Add(coup, 0);
        }
        EXPECT_LE(track.Points().size(), 4U) << "coups 0 to " << lastCoup;
    }
}

TEST(Backtest, BalanceTrackStaysBoundedAndKeepsEnds)
{
    sim::BalanceTrack track(100);
    for (std::int64_t coup = 0; coup <= 100000; ++coup) {
        track.Add(coup, static_cast<std::int32_t>(coup % 1000));
    }
    const auto points = track.Points();
    EXPECT_LE(points.size(), 100U);
    EXPECT_GE(points.size(), 50U);
    EXPECT_EQ(points.front().first, 0);
    EXPECT_EQ(points.back().first, 100000);
    for (std::size_t i = 1; i < points.size(); ++i) {
        EXPECT_LT(points[i - 1].first, points[i].first);
        EXPECT_EQ(points[i].second, points[i].first % 1000);
    }
}

} // namespace
