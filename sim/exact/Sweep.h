// Exact figures for every (target, limit) pair of a grid: pairs with the same
// distance between their levels share one computation over all starting positions.
#pragma once

#include "exact/ExactChain.h"
#include "exact/WorkMeter.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace sim {

// The values first, first + step, ... up to last (included when it falls on the step).
struct GridRange {
    std::int32_t first = 0;
    std::int32_t last = 0;
    std::int32_t step = 1;

    [[nodiscard]] std::int64_t Count() const noexcept;
    [[nodiscard]] std::int32_t At(std::int64_t index) const noexcept;
};

inline constexpr std::int64_t MaxGridPoints = 1000000;

// "A:B:STEP" (a single "A" is the range A:A:1); ExactError when malformed, A > B or
// STEP <= 0. `what` names the option in the message.
GridRange ParseGridRange(std::string_view text, std::string_view what);

struct SweepOptions {
    GridRange targets;
    GridRange limits;
    std::int32_t start = 100;
    std::optional<std::int32_t> maxCoups;
};

struct SweepPoint {
    std::int32_t target = 0;
    std::int32_t limit = 0;
    double targetChance = 0;
    double limitChance = 0;
    double capChance = 0;
    double expectedResult = 0; // final balance minus starting balance
    double expectedCoups = 0;
    double expectedBettingCoups = 0;
};

// Throws ExactError for a bad range, more than MaxGridPoints pairs, a pair whose
// levels leave the 32-bit range, or a grid that would take minutes or, on
// `threads` threads, more than MaxExactBytes of memory.
void CheckSweep(const SweepOptions& options, unsigned threads = 1);

// The bytes CheckSweep admits the grid by: the figures of every distance, the solves
// running at once on `threads` threads (the largest distances), and the points.
double SweepMemory(const SweepOptions& options, unsigned threads);

// Every pair, targets outer and limits inner, in ascending order. Runs the distances
// on `threads` threads (0: as many as the machine has); the first failure of any of
// them (such as std::bad_alloc) stops the others and is thrown here. The meter, if
// any, follows the work.
std::vector<SweepPoint> Sweep(const SweepOptions& options, unsigned threads = 0, WorkMeter* meter = nullptr);

} // namespace sim
