// What the exact computations may cost before they are refused: the time (counted
// in arithmetic operations) and the memory of one request, both checked before
// anything large is allocated.
#pragma once

#include <cstdint>
#include <string>

namespace sim {

// Work (in the operations the estimates count) beyond which a request would take
// minutes. The estimates of the walk over coups, the band's solution and the chain
// of betting coups count operations of about the same time (0.5 ns on the machine
// of BENCHMARKS.md under load), so that the cheapest way can be chosen by them.
inline constexpr double MaxExactWork = 3e10;

// Memory one request may hold at once: 2 GiB.
inline constexpr double MaxExactBytes = 2.0 * 1024 * 1024 * 1024;

// The ExactError for a request that would take minutes; `grid` for the sweep.
[[noreturn]] void RefuseTime(bool grid);

// Throws the ExactError for a request whose memory exceeds MaxExactBytes.
void CheckMemory(double bytes, bool grid);

// The ExactError for a grid that needs `bytes`, more than MaxExactBytes; fewer threads
// are suggested only when they would bring it within.
[[noreturn]] void RefuseGridMemory(double bytes, bool fewerThreadsFit);

} // namespace sim
