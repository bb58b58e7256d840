// The exact figures of one game on independent, uniform spins: how it ends, how
// long it lasts, where its balance ends, computed from the chain in ExactChain.h.
#pragma once

#include "exact/ExactChain.h"
#include "exact/WorkMeter.h"
#include "play/Game.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace sim {

struct ExactOptions {
    GameSettings game;
    std::optional<std::int32_t> maxCoups; // none: play until a notice
    // Without a cap, the distributions are followed until less probability than
    // this is left undecided.
    double tolerance = 1e-12;
    // With a cap, whether to return the distribution of betting coups (it costs
    // little; a walk to a cap far beyond the levels' reach computes it apart).
    bool bettingCoupsWithCap = true;
    // Without a cap, whether to follow the distribution of coups: the walk over
    // coups, whose cost grows with the cube of the distance between the levels
    // (seconds for target and limit of 1000). Left out, `coups` stays empty and
    // medianCoups 0; every other figure is the same, the final balances and the
    // betting coups from the chain of betting coups alone (milliseconds).
    bool coupsWithoutCap = true;
};

struct ExactResult {
    // Probability of each stop reason (Target, Limit, Cap; End stays 0).
    std::array<double, StopReasonCount> stopped{};
    // Probability left undecided where the distributions were cut off (no cap, or a
    // cap that the games do not reach before then); the stop probabilities and the
    // means are exact regardless.
    double undecided = 0;
    double meanCoups = 0;
    double meanBettingCoups = 0;
    double meanFinalBalance = 0;
    double meanResult = 0; // final balance minus starting balance
    std::int64_t medianCoups = 0;
    // None when, under a cap, the distribution of betting coups was not asked for or
    // would be too costly.
    std::optional<std::int64_t> medianBettingCoups;
    // coups[k]: probability that the game ends after k coups (by any reason).
    std::vector<double> coups;
    // bettingCoups[k]: probability of k betting coups (empty when not computed).
    std::vector<double> bettingCoups;
    // finalBalances[i]: probability that the game ends with balance lowestBalance + i.
    std::int64_t lowestBalance = 0;
    std::vector<double> finalBalances;
};

// The exact figures on the player's wheel; ExactError for settings outside the
// 32-bit range or a computation that would take minutes or more than MaxExactBytes
// of memory (refused before it is allocated). A cap that the games do not reach
// before less than the tolerance is left undecided cannot change the figures, which
// are then those without it. The meter, if any, follows the work; Cancelled once
// it is cancelled. Within the interactive range (target and limit up to 1000, a
// cap up to 1000) a capped request takes some milliseconds; without a cap the walk
// over coups grows with the cube of the distance between the levels
// (BENCHMARKS.md, "Exact odds").
ExactResult ComputeExact(const ExactOptions& options, WorkMeter* meter = nullptr);

// Throws the ExactError that ComputeExact would throw for these settings, without
// the computation (without a cap, the band's solution is needed to judge the walk).
void CheckExact(const ExactOptions& options);

} // namespace sim
