// The coups without a bet: from the start, and after each hit, the run states
// follow their own chain until a bet is placed, whatever the balance. N_h, the
// coups without a bet in a game's first h + 1 such phases (placing coups
// included), has the same distribution for every game that has had h hits, so
// the solver that follows the bet alone (ExactBets.cpp) adds the time from here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sim {

class PhaseChain {
public:
    // The run states' moves of the rule on a wheel of `wheel` numbers.
    explicit PhaseChain(std::int32_t wheel);

    // first[m] = P(N_0 = m) for m = 0 .. last: the coups until the first bet is
    // placed, the placing coup included.
    [[nodiscard]] std::vector<double> First(std::size_t last) const;

    // next[m] = P(N_h = m) for m = 0 .. last from prev[m] = P(N_{h-1} = m): a phase
    // after a hit, whose run state is that of the hit number's place.
    void Next(const std::vector<double>& prev, std::vector<double>& next, std::size_t last) const;

private:
    static constexpr std::size_t Runs = 8; // the rule's run states
    // Walks phases entered at the times of `entered` (run state distribution `entry`)
    // and writes when their bets are placed into out[0 .. last].
    void Place(const std::vector<double>& entered, const std::array<double, Runs>& entry, std::vector<double>& out,
        std::size_t last) const;

    std::array<std::array<double, Runs>, Runs> runMoves_{}; // [to][from]: run state to run state
    std::array<double, Runs> place_{}; // chance that a coup from run d places the bet
    std::array<double, Runs> afterHit_{}; // run states a hit leaves, given a hit
};

} // namespace sim
