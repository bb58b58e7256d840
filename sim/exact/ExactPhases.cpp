/*
 * Splits the rule into moves between run states, moves that place a bet and the run states after a
 * hit, then steps the run states coup by coup to find when bets are placed. First starts from one
 * certain entry at time 0; Next takes one phase's placing times as the entries of the following
 * phase, so phases must be computed in order.
 */
#include "exact/ExactPhases.h"

#include "exact/ExactChain.h"

#include <algorithm>

namespace sim {

static_assert(chain::RunStates == 8, "PhaseChain holds the run states in arrays of 8");

PhaseChain::PhaseChain(std::int32_t wheel)
{
    const auto w = chain::Weights<double>::Of(wheel);
    double hit = 0;
    for (const chain::Move& m : chain::Rule) {
        const double weight = w.Of(m);
        for (std::size_t t = m.to; t <= m.toLast; ++t) {
            if (m.from < chain::RunStates && t < chain::RunStates) {
                runMoves_[t][m.from] += weight;
            } else if (m.from < chain::RunStates) {
                place_[m.from] += weight;
            } else if (t < chain::RunStates) {
                afterHit_[t] += weight;
                hit += weight;
            }
        }
    }
    for (double& a : afterHit_) {
        // Makes the entries conditional on a hit: on 37 numbers, runs 1 to 7 get (1/37) / (7/37) =
        // 1/7 each.
        a /= hit;
    }
}

void PhaseChain::Place(const std::vector<double>& entered, const std::array<double, Runs>& entry,
    std::vector<double>& out, std::size_t last) const
{
    // This clears the old contents before `entered` is read, so the two must be different vectors.
    out.assign(last + 1, 0.0);
    // Nothing enters before the first time with mass: start the walk there.
    std::size_t m = 0;
    while (m < entered.size() && m < last && entered[m] == 0) {
        ++m;
    }
    std::array<double, Runs> u{};
    std::array<double, Runs> next{};
    for (; m < last; ++m) {
        if (m < entered.size()) {
            for (std::size_t d = 0; d < u.size(); ++d) {
                u[d] += entered[m] * entry[d];
            }
        }
        double placed = 0;
        for (std::size_t d = 0; d < u.size(); ++d) {
            placed += u[d] * place_[d];
        }
        // Mass present at time m places its bet at m + 1 at the earliest, so entries at `last` or
        // later cannot count. From run 0, six coups build the run first, which makes out[7] the
        // first nonzero entry.
        out[m + 1] = placed;
        for (std::size_t t = 0; t < Runs; ++t) {
            double sum = 0;
            for (std::size_t d = 0; d < Runs; ++d) {
                sum += runMoves_[t][d] * u[d];
            }
            next[t] = sum;
        }
        u = next;
    }
}

std::vector<double> PhaseChain::First(std::size_t last) const
{
    std::array<double, Runs> entry{};
    entry[0] = 1;
    std::vector<double> out;
    Place({1.0}, entry, out, last);
    return out;
}

void PhaseChain::Next(const std::vector<double>& prev, std::vector<double>& next, std::size_t last) const
{
    Place(prev, afterHit_, next, last);
}

} // namespace sim
