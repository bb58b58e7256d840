// A spin file played as one game, coup by coup, with what each coup did.
#pragma once

#include "Game.h"
#include "SpinReader.h"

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
};

struct BacktestOutcome {
    StopReason stop; // Target or Limit; End when the file ran out first or is played through
    std::optional<Notice> firstNotice;
};

struct BacktestSettings {
    GameSettings game;
    bool through = false; // play every file to its end
};

// One played file of a backtest.
struct FileResult {
    std::string file;
    std::int64_t coups;
    std::int64_t bettingCoups;
    std::int64_t hits;
    std::int32_t finalBalance;
    BacktestOutcome outcome;
};

using CoupObserver = std::function<void(const CoupRecord&)>;

// Plays the file's numbers from its first one. Without `through` the game stops at
// the first notice; the rest of the file is still read, so a broken file is never
// half accepted. Throws SpinFileError, or std::runtime_error before a coup that could
// take the balance out of the 32-bit range.
BacktestOutcome PlayFile(Game& game, SpinReader& reader, bool through, const CoupObserver& observer = {});

// Reads a whole file only to check it. Throws SpinFileError.
void CheckFile(SpinReader& reader);

// The CSV trace: header, and one row per coup.
std::string TraceHeader();
void AppendTraceRow(std::string& out, const CoupRecord& record);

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
