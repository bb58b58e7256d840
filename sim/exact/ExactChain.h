// One game as a Markov chain on independent, uniform spins over a wheel of W
// numbers (0 to W-1, W at most 37, so that NoNumber never comes up).
//
// The bet rule depends on the past only through d, the length of the run of
// pairwise different most recent numbers: a number equal to the j-th most recent
// one (j <= d) cuts the run to j, any other number lengthens it by one. A bet is
// placed when a new number (none of the min(d, 7) most recent) comes on a run of
// six or more; a standing bet always covers seven different numbers, is hit with
// probability 7/W (the run is then cut to j = 1..7, 1/W each) and is otherwise
// renewed. Without a bet the run is at most 7, and with a bet its length no longer
// matters, so the rule has nine states: run lengths 0 to 7 without a bet, and "bet
// standing". The balance moves only by a stake (-7) or a hit (+36); the game goes
// on while it lies between the loss level and the target level, both included.
#pragma once

#include "play/Game.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace sim {

// A request the exact computation refuses: its message is one German line.
class ExactError : public std::runtime_error {
public:
    explicit ExactError(const std::string& message)
        : std::runtime_error(message)
    {
    }
};

inline constexpr std::int32_t PlayerWheel = 37;
inline constexpr std::int32_t SmallestWheel = 8; // a new number must exist after seven different ones

// The engine's levels of a game, and where its balances go: the game goes on while
// loss <= balance <= target, and a final balance lies in [loss - 7, target + 36]
// unless the starting balance itself already lies outside the levels.
struct Levels {
    std::int64_t target = 0;
    std::int64_t loss = 0;

    // Balances on which the game goes on; zero or negative when the levels cross.
    [[nodiscard]] std::int64_t Width() const noexcept { return target - loss + 1; }
};

// The levels of the settings; ExactError when a level or a reachable balance leaves
// the signed 32-bit range (where the engine would wrap around).
Levels LevelsOf(const GameSettings& settings);

// Throws ExactError unless SmallestWheel <= wheel <= PlayerWheel.
void CheckWheel(std::int32_t wheel);

namespace chain {

inline constexpr std::size_t RunStates = 8; // run lengths 0 to 7 without a bet
inline constexpr std::size_t BetState = 8;
inline constexpr std::size_t RuleStates = 9;
inline constexpr std::int64_t Stake = StakePerCoup;
inline constexpr std::int64_t Win = Payout;
inline constexpr std::int64_t Covered = BetSpan;
inline constexpr std::size_t BetRun = 6; // shortest run on which a new number places a bet

// Weights of one spin's outcomes: probabilities, or counts of the numbers that give
// each outcome (for counting sequences exactly).
template <typename Num> struct Weights {
    Num match; // one particular recent number
    Num miss; // a number not covered by the standing bet
    std::array<Num, RunStates> fresh; // a new number on a run of length d

    static Weights Of(std::int32_t wheel)
    {
        Weights w{};
        if constexpr (std::is_floating_point_v<Num>) {
            const Num n = static_cast<Num>(wheel);
            w.match = Num{1} / n;
            w.miss = static_cast<Num>(wheel - Covered) / n;
            for (std::size_t d = 0; d < RunStates; ++d) {
                w.fresh[d] = (n - static_cast<Num>(d)) / n;
            }
        } else {
            w.match = 1;
            w.miss = static_cast<Num>(wheel - Covered);
            for (std::size_t d = 0; d < RunStates; ++d) {
                w.fresh[d] = static_cast<Num>(static_cast<std::size_t>(wheel) - d);
            }
        }
        return w;
    }
};

// The chain's mass over (rule state, balance) for balances loss .. loss + width - 1,
// advanced one coup at a time. Mass leaving the window is handed to a callback with
// the stop reason and the final balance as an offset from the loss level.
template <typename Num> class Walk {
public:
    Walk(std::int64_t width, const Weights<Num>& weights)
        : width_(static_cast<std::size_t>(width))
        , w_(weights)
        , mass_(RuleStates * width_, Num{})
        , next_(RuleStates * width_, Num{})
        , run_(width_, Num{})
    {
    }

    void Put(std::size_t state, std::int64_t offset, Num amount) { At(mass_, state)[offset] += amount; }
    [[nodiscard]] const Num* State(std::size_t state) const { return mass_.data() + state * width_; }
    [[nodiscard]] Num* MutableState(std::size_t state) { return At(mass_, state); }
    [[nodiscard]] std::size_t Width() const noexcept { return width_; }

    // Plays one coup; end(reason, offset, amount) for every piece of mass that stops.
    template <typename End> void Step(End&& end)
    {
        std::fill(next_.begin(), next_.end(), Num{});
        const auto n = static_cast<std::ptrdiff_t>(width_);
        // Matches without a bet: run state j gets one match from every run d >= j.
        std::fill(run_.begin(), run_.end(), Num{});
        for (std::size_t j = RunStates - 1; j >= 1; --j) {
            const Num* from = At(mass_, j);
            Num* to = At(next_, j);
            for (std::ptrdiff_t x = 0; x < n; ++x) {
                run_[static_cast<std::size_t>(x)] += from[x];
                to[x] += w_.match * run_[static_cast<std::size_t>(x)];
            }
        }
        // New numbers on short runs lengthen them.
        for (std::size_t d = 0; d < BetRun; ++d) {
            const Num* from = At(mass_, d);
            Num* to = At(next_, d + 1);
            for (std::ptrdiff_t x = 0; x < n; ++x) {
                to[x] += w_.fresh[d] * from[x];
            }
        }
        // New numbers on runs of six or seven place a bet; the renewed bets of misses.
        const Num* six = At(mass_, BetRun);
        const Num* seven = At(mass_, BetRun + 1);
        const Num* bet = At(mass_, BetState);
        Num* betTo = At(next_, BetState);
        const auto stake = static_cast<std::ptrdiff_t>(Stake);
        for (std::ptrdiff_t x = 0; x < n; ++x) {
            const Num staked = w_.fresh[BetRun] * six[x] + w_.fresh[BetRun + 1] * seven[x] + w_.miss * bet[x];
            if (x >= stake) {
                betTo[x - stake] += staked;
            } else if (staked != Num{}) {
                end(StopReason::Limit, x - stake, staked);
            }
        }
        // Hits of a standing bet: +36, and the run is cut to 1..7.
        const auto win = static_cast<std::ptrdiff_t>(Win);
        for (std::ptrdiff_t x = 0; x < n; ++x) {
            const Num hit = w_.match * bet[x];
            if (x + win < n) {
                for (std::size_t j = 1; j < RunStates; ++j) {
                    At(next_, j)[x + win] += hit;
                }
            } else if (hit != Num{}) {
                end(StopReason::Target, x + win, static_cast<Num>(Covered) * hit);
            }
        }
        std::swap(mass_, next_);
    }

    [[nodiscard]] Num Total() const
    {
        Num sum{};
        for (const Num m : mass_) {
            sum += m;
        }
        return sum;
    }

    [[nodiscard]] Num StateTotal(std::size_t state) const
    {
        Num sum{};
        const Num* m = State(state);
        for (std::size_t x = 0; x < width_; ++x) {
            sum += m[x];
        }
        return sum;
    }

private:
    Num* At(std::vector<Num>& v, std::size_t state) { return v.data() + state * width_; }

    std::size_t width_;
    Weights<Num> w_;
    std::vector<Num> mass_;
    std::vector<Num> next_;
    std::vector<Num> run_;
};

} // namespace chain
} // namespace sim
