// Many games on random spins, spread over threads.
#pragma once

#include "play/Game.h"
#include "stats/Statistics.h"

#include <atomic>
#include <cstdint>

namespace sim {

struct SimulateOptions {
    GameSettings game;
    std::uint64_t games = 100000;
    std::int32_t maxCoups = 1000;
    std::uint64_t seed = 1;
    unsigned threads = 1;
};

// Plays one game on the spins of game `index`; stops at the first notice or after
// maxCoups coups.
StopReason PlayRandomGame(Game& game, std::uint64_t seed, std::uint64_t index, std::int32_t maxCoups) noexcept;

// Plays options.games games. Each game's spins depend only on (seed, game index) and
// every sum is an integer, so the tally is the same for any number of threads.
// `gamesDone`, when given, is raised as games finish (for a progress display).
Tally Simulate(const SimulateOptions& options, std::atomic<std::uint64_t>* gamesDone = nullptr);

} // namespace sim
