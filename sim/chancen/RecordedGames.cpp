/*
 * Plays a spin file through the backtest and gathers its games from two callbacks, one per coup
 * and one per finished game. The coup callback grows the balance track of the running game; the
 * game callback adds the result to the totals, keeps the track as a line while there is room, and
 * starts a new one.
 */
#include "RecordedGames.h"

#include "play/Backtest.h"

namespace chancen {

namespace {

// Thrown through the backtest to stop it where the reader stands.
struct Stopped { };

// How often, in coups, a cancellation is looked for.
constexpr std::int64_t CancelCheckCoups = 4096;

} // namespace

std::optional<RecordedGames> PlayRecorded(const std::string& path, const sim::GameSettings& game,
    std::atomic<std::uint64_t>* bytesRead, std::uint64_t* size, const std::function<bool()>& cancelled)
{
    sim::SpinReader reader(path);
    // Written before any game is played, so a caller can relate the bytes read to it early on.
    if (size != nullptr) {
        *size = reader.Size();
    }
    reader.CountBytesIn(bytesRead);
    RecordedGames recorded;
    recorded.file = path;
    recorded.game = game;
    recorded.comparison = sim::RestartComparison(game.start);
    sim::BalanceTrack track(1024);
    track.Add(0, game.start);
    std::int64_t seen = 0;
    try {
        sim::PlayFileRestarting(
            game, reader,
            [&](const sim::Game& /*played*/, const sim::PlayedGame& played) {
                recorded.comparison.Add(played.stop, played.finalBalance);
                recorded.coups += played.coups;
                if (recorded.lines.size() < MaxShownGames) {
                    simcli::BalanceLine line{{}, track.Points(), std::nullopt};
                    if (played.stop != sim::StopReason::End) {
                        line.firstNotice = sim::Notice{played.stop, played.coups, played.finalBalance};
                    }
                    recorded.lines.push_back(std::move(line));
                }
                track = sim::BalanceTrack(1024);
                track.Add(0, game.start);
            },
            [&](const sim::CoupRecord& record) {
                // The running game is not in the list yet: during the 50th the size is 49, so it
                // is still tracked, and from the 51st on no points are gathered.
                if (recorded.lines.size() < MaxShownGames) {
                    track.Add(record.coup, record.balance);
                }
                // Counted across games, so many short games do not put off the check.
                if (++seen % CancelCheckCoups == 0 && cancelled && cancelled()) {
                    throw Stopped{};
                }
            });
    } catch (const Stopped&) {
        return std::nullopt;
    }
    return recorded;
}

} // namespace chancen
