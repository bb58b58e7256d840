// The game seen at its betting coups only. A bet moves the balance by a miss
// (-7) or a hit (+36, and -7 when the next bet is placed), so after b betting
// coups with h hits the balance lies on s - 7 - 7b + 36h: one in 36 balances of
// the band is occupied at each betting coup. The coups without a bet between
// them come from PhaseChain, which does not depend on the balance.
#pragma once

#include "exact/WorkMeter.h"
#include "play/StopReason.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace sim {

// Distribution of betting coups without a cap, followed until less than
// `tolerance` is left undecided (raised into `undecided`); ExactError (time) after
// maxSteps betting coups. Balances are offsets from the loss level, the band has
// `width` of them; `balances`, if given, receives the final balances (index offset
// + 7, width + 43 entries).
std::vector<double> BettingCoupsUncapped(std::int64_t width, std::int64_t startOffset, double tolerance,
    std::size_t maxSteps, double& undecided, WorkMeter* meter = nullptr, std::vector<double>* balances = nullptr);

// Operations of one betting coup of BettingCoupsUncapped.
double BettingStepWork(std::int64_t width);

// Everything about games of at most `maxCoups` coups, from the bet chain on the
// occupied balances and the phases' time: how they end, after how many coups and
// betting coups, and on which balance (balances[i]: offset i - 7 from the loss
// level). About maxCoups^2 / 5 phase coups of work, whatever the width.
struct CappedFigures {
    std::array<double, StopReasonCount> stopped{};
    std::vector<double> coups; // coups[k], k = 0 .. maxCoups
    std::vector<double> bettingCoups; // up to the last count with mass
    std::vector<double> balances;
};

CappedFigures CappedByBets(
    std::int64_t width, std::int64_t startOffset, std::int32_t maxCoups, WorkMeter* meter = nullptr);

// Operations and bytes CappedByBets needs, for refusing requests and for choosing
// it over the walk over coups.
double CappedByBetsWork(std::int64_t width, std::int64_t startOffset, std::int32_t maxCoups);
double CappedByBetsBytes(std::int64_t width, std::int32_t maxCoups);

} // namespace sim
