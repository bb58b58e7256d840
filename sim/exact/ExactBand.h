// Figures of games for every starting position in one band of balances at once:
// games whose levels lie `distance` apart (target + limit) differ only in where the
// starting balance lies between them, so one backward induction serves them all.
#pragma once

#include "exact/WorkMeter.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace sim {

// Indexed by the starting balance's offset from the loss level, 0 .. distance.
struct BandFigures {
    std::vector<double> target; // probability of the target notice
    std::vector<double> limit; // probability of the loss notice
    std::vector<double> finalOffset; // expected final balance minus the loss level
    std::vector<double> coups; // expected coups
    std::vector<double> bettingCoups; // expected betting coups
};

// Games on the player's wheel that start as after a reset (no numbers, no bet) on
// a balance inside the levels. Without a cap by one banded linear solve over the
// balances; with a cap by induction over the remaining coups (cost grows with the
// cap). The meter, if any, counts BandWork's operations as they are done.
BandFigures SolveBand(std::int64_t distance, std::optional<std::int32_t> maxCoups, WorkMeter* meter = nullptr);

// Rough count of arithmetic operations SolveBand needs, for refusing requests
// that would take minutes.
double BandWork(std::int64_t distance, std::optional<std::int32_t> maxCoups);

// Bytes SolveBand holds at its peak, its result included; and those of the result.
double BandBytes(std::int64_t distance, std::optional<std::int32_t> maxCoups);
double BandFiguresBytes(std::int64_t distance);

// Mean coups from a reset until the first bet is placed, counting the placing coup,
// and the same after a hit (weighted over the run lengths a hit leaves).
struct PhaseLengths {
    double first = 0;
    double afterHit = 0;
};
PhaseLengths MeanPhaseLengths(std::int32_t wheel);

} // namespace sim
