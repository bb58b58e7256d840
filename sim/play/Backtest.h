// A spin file played as one game, coup by coup, with what each coup did.
#pragma once

#include "play/Game.h"
#include "play/SpinReader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sim {

// The first coup that reported a notice, and the balance it left.
struct Notice {
    StopReason reason; // Target or Limit
    std::int64_t coup;
    std::int32_t balance;
};

// One played coup as the engine left it.
struct CoupRecord {
    std::int64_t coup;
    std::int32_t number;
    std::int32_t stake;
    std::int32_t win;
    std::int32_t balance;
    bool betStanding; // a bet is placed on the next spin
    std::array<std::int32_t, BetSpan> bet; // its numbers, newest first
    TCoupResult result;
    std::int64_t game; // the game's number in its file, from 1 (always 1 without restarts)
};

struct BacktestOutcome {
    StopReason stop = StopReason::End; // Target or Limit; End when the file ran out first or is played through
    std::optional<Notice> firstNotice;
    std::int64_t unplayed = 0; // numbers of the file after the one that stopped the game
};

struct BacktestSettings {
    GameSettings game;
    bool through = false; // play every file to its end
    bool restart = false; // a new game after each notice, until the file ends
};

// What one game played, or one whole file: a file without restarts is one game, and
// with restarts its figures add up its games, the last of which gives its end.
struct PlayedGame {
    std::int64_t firstCoup = 1; // the file's coup it began on, from 1
    std::int64_t coups = 0;
    std::int64_t bettingCoups = 0;
    std::int64_t hits = 0;
    std::int32_t finalBalance = 0;
    StopReason stop = StopReason::End; // Target or Limit; End for a game the file cut short

    friend bool operator==(const PlayedGame&, const PlayedGame&) = default;
};

// One played file of a backtest.
struct FileResult {
    std::string file;
    PlayedGame played;
    std::optional<Notice> firstNotice; // the coup is the file's
    // With restarts: the file's games by how they ended, and (for a report that lists
    // them) every game in order.
    std::array<std::uint64_t, StopReasonCount> games{};
    std::vector<PlayedGame> listed;
    std::int64_t unplayed = 0; // numbers after the first notice, left unplayed without --through
};

using CoupObserver = std::function<void(const CoupRecord&)>;

// Plays the file's numbers from its first one. Without `through` the game stops at
// the first notice; the rest of the file is still read, so a broken file is never
// half accepted. Throws SpinFileError, or std::runtime_error before a coup that could
// take the balance out of the 32-bit range.
BacktestOutcome PlayFile(Game& game, SpinReader& reader, bool through, const CoupObserver& observer = {});

// Plays the file's numbers as a player restarting the program after each notice
// would: a new game, from the starting balance, begins on the number after the one
// that gave the notice. The last game, cut short by the end of the file, ends with
// End; a file that ends on a notice leaves no unfinished game. `finished` sees each
// game when it ends, with the game in its final state; the coups seen by `observer`
// carry their game's number and count their coups within the game. Throws as
// PlayFile.
void PlayFileRestarting(const GameSettings& settings, SpinReader& reader,
    const std::function<void(const Game&, const PlayedGame&)>& finished, const CoupObserver& observer = {});

// Reads the rest of a file only to check it; returns how many numbers it held.
// Throws SpinFileError.
std::int64_t CheckFile(SpinReader& reader);

// The CSV trace: header, and one row per coup; with `games`, a first column names the
// game of each coup.
std::string TraceHeader(bool games = false, char separator = ',');
void AppendTraceRow(std::string& out, const CoupRecord& record, bool games = false, char separator = ',');

// The balance over the coups for a plot, in bounded memory: at most maxPoints points,
// the last one added among them. When the points fill the room, every second one is
// dropped and only every other coup is kept from then on.
class BalanceTrack {
public:
    explicit BalanceTrack(std::size_t maxPoints = 4096)
        : maxPoints_(std::max<std::size_t>(maxPoints, 2))
    {
    }

    void Add(std::int64_t coup, std::int32_t balance);
    // The points kept, and the last point added (always shown).
    [[nodiscard]] std::vector<std::pair<std::int64_t, std::int32_t>> Points() const;

private:
    std::size_t maxPoints_;
    std::int64_t stride_ = 1;
    std::vector<std::pair<std::int64_t, std::int32_t>> points_;
    std::optional<std::pair<std::int64_t, std::int32_t>> last_;
};

} // namespace sim
