// One game on random spins, played by the engine as a simulation plays it: the balance
// over its coups, for the picture of a single game.
#pragma once

#include "Plot.h"
#include "exact/Exact.h"
#include "play/StopReason.h"

#include <cstdint>

namespace chancen {

// A game without a cap stops here if no notice came before.
inline constexpr std::int64_t MaxSampleCoups = 1000000;

struct SampleGame {
    simcli::BalanceLine line;
    sim::StopReason stop = sim::StopReason::Cap; // Cap also for a game stopped at MaxSampleCoups
    std::int64_t coups = 0;
    std::int32_t finalBalance = 0;
};

// The game of `seed`: the same seed plays the same spins.
SampleGame PlaySampleGame(const sim::ExactOptions& options, std::uint64_t seed);

} // namespace chancen
