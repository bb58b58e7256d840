// One game as a Markov chain on independent, uniform spins over a wheel of W
// numbers (0 to W-1, W at most 37, so that NoNumber never comes up).
//
// The bet rule depends on the past only through d, the length of the run of
// pairwise different most recent numbers, and on whether a bet stands: nine rule
// states, run lengths 0 to 7 without a bet and "bet standing". `Rule` below lists
// every transition once; the forward walk here and the solvers in ExactBand.cpp,
// ExactBets.cpp, ExactPhases.cpp and Exact.cpp are derived from that table. The balance moves only by a stake
// (-7) or a hit (+36); the game goes on while it lies between the loss level and
// the target level, both included.
#pragma once

#include "play/Game.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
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

namespace chain {

inline constexpr std::size_t RunStates = 8; // run lengths 0 to 7 without a bet
inline constexpr std::size_t BetState = 8;
inline constexpr std::size_t RuleStates = 9;
inline constexpr std::int64_t Stake = StakePerCoup;
inline constexpr std::int64_t Win = Payout;
inline constexpr std::int64_t Covered = BetSpan;
inline constexpr std::int32_t SmallestWheel = 8; // a new number must exist after seven different ones

// A spin's number as the rule state sees it: one particular recent number, one of
// the numbers a standing bet does not cover, or one of the numbers not in the run.
enum class Spin : std::uint8_t { Recent, Miss, New };

// Every number of kind `spin` moves the mass of state `from` to each of the states
// `to` .. `toLast` (one number each for Recent) and the balance by `balance`.
struct Move {
    std::size_t from;
    std::size_t to;
    std::size_t toLast;
    Spin spin;
    std::int64_t balance;

    [[nodiscard]] constexpr std::size_t Targets() const noexcept { return toLast - to + 1; }
};

// The bet rule as a chain. A number equal to the j-th most recent one (j <= d) cuts
// the run to j; a new number lengthens a run below six by one and places a bet on a
// run of six or seven (the stake is paid). A standing bet covers seven different
// numbers: one of them is a hit (the win is paid, and the run is cut to the hit
// number's place, 1 to 7), any other number renews the bet (another stake).
inline constexpr std::array<Move, 17> Rule{{
    {1, 1, 1, Spin::Recent, 0},
    {2, 1, 2, Spin::Recent, 0},
    {3, 1, 3, Spin::Recent, 0},
    {4, 1, 4, Spin::Recent, 0},
    {5, 1, 5, Spin::Recent, 0},
    {6, 1, 6, Spin::Recent, 0},
    {7, 1, 7, Spin::Recent, 0},
    {0, 1, 1, Spin::New, 0},
    {1, 2, 2, Spin::New, 0},
    {2, 3, 3, Spin::New, 0},
    {3, 4, 4, Spin::New, 0},
    {4, 5, 5, Spin::New, 0},
    {5, 6, 6, Spin::New, 0},
    {6, BetState, BetState, Spin::New, -Stake},
    {7, BetState, BetState, Spin::New, -Stake},
    {BetState, 1, Covered, Spin::Recent, Win},
    {BetState, BetState, BetState, Spin::Miss, -Stake},
}};

// Every state's moves cover the wheel exactly once: the numbers of each kind are
// 1, W - 7 and W - d, so per state the W terms must add up to one and the rest to
// nothing.
constexpr bool EveryNumberMovesOnce()
{
    for (std::size_t s = 0; s < RuleStates; ++s) {
        std::int64_t perWheel = 0;
        std::int64_t rest = 0;
        for (const Move& m : Rule) {
            if (m.from != s) {
                continue;
            }
            const auto targets = static_cast<std::int64_t>(m.Targets());
            if (m.spin == Spin::Recent) {
                rest += targets;
            } else {
                perWheel += targets;
                rest -= targets * (m.spin == Spin::Miss ? Covered : static_cast<std::int64_t>(s));
            }
        }
        if (perWheel != 1 || rest != 0) {
            return false;
        }
    }
    return true;
}
static_assert(EveryNumberMovesOnce());

// The solvers that follow the bet alone rely on the balance moving only with a bet:
// moves between run states keep it, every placing move pays the same stake, every
// hit the same win, and a bet stays only on a miss.
constexpr bool BalanceMovesOnlyWithABet()
{
    for (const Move& m : Rule) {
        const bool fromRun = m.from < RunStates;
        const bool toRun = m.toLast < RunStates;
        if ((m.to < RunStates) != toRun) {
            return false;
        }
        if (fromRun && toRun && m.balance != 0) {
            return false;
        }
        if (fromRun && !toRun && m.balance != -Stake) {
            return false;
        }
        if (!fromRun && toRun && m.balance != Win) {
            return false;
        }
        if (!fromRun && !toRun && (m.spin != Spin::Miss || m.balance != -Stake)) {
            return false;
        }
    }
    return true;
}
static_assert(BalanceMovesOnlyWithABet());

// Weights of one spin's outcomes: probabilities, or counts of the numbers that give
// each outcome (for counting sequences exactly).
template <typename Num> struct Weights {
    Num recent; // one particular recent number
    Num miss; // a number not covered by the standing bet
    std::array<Num, RunStates> fresh; // a new number on a run of length d

    static Weights Of(std::int32_t wheel)
    {
        Weights w{};
        if constexpr (std::is_floating_point_v<Num>) {
            const Num n = static_cast<Num>(wheel);
            w.recent = Num{1} / n;
            w.miss = static_cast<Num>(wheel - Covered) / n;
            for (std::size_t d = 0; d < RunStates; ++d) {
                w.fresh[d] = (n - static_cast<Num>(d)) / n;
            }
        } else {
            w.recent = 1;
            w.miss = static_cast<Num>(wheel - Covered);
            for (std::size_t d = 0; d < RunStates; ++d) {
                w.fresh[d] = static_cast<Num>(static_cast<std::size_t>(wheel) - d);
            }
        }
        return w;
    }

    // The weight of one of the move's targets.
    [[nodiscard]] Num Of(const Move& m) const noexcept
    {
        switch (m.spin) {
        case Spin::Recent:
            return recent;
        case Spin::Miss:
            return miss;
        case Spin::New:
            break;
        }
        return m.from < RunStates ? fresh[m.from] : Num{}; // new numbers move run states only
    }
};

// Calls f(std::integral_constant<std::size_t, i>{}) for i = 0 .. N - 1, or from
// N - 1 down to 0.
template <typename F, std::size_t... I> constexpr void ForEachIndex(F& f, std::index_sequence<I...> /*unused*/)
{
    (f(std::integral_constant<std::size_t, I>{}), ...);
}

template <typename F, std::size_t... I> constexpr void ForEachIndexBackwards(F& f, std::index_sequence<I...> /*unused*/)
{
    (f(std::integral_constant<std::size_t, sizeof...(I) - 1 - I>{}), ...);
}

// Calls f(std::integral_constant<std::size_t, i>{}) for every move i of the rule, so
// that each move's states and balance are constants where the loops are compiled.
template <typename F> constexpr void ForEachMove(F&& f)
{
    ForEachIndex(f, std::make_index_sequence<Rule.size()>{});
}

// The same for every rule state, from the first to the last ...
template <typename F> constexpr void ForEachState(F&& f)
{
    ForEachIndex(f, std::make_index_sequence<RuleStates>{});
}

// ... and from the last to the first.
template <typename F> constexpr void ForEachStateBackwards(F&& f)
{
    ForEachIndexBackwards(f, std::make_index_sequence<RuleStates>{});
}

// Whether move i's targets extend those of the move before it in the table (same
// first target and balance move, more targets): a sum over its targets can then
// go on from the sum over the earlier move's.
constexpr bool ExtendsPrevious(std::size_t i)
{
    return i > 0 && Rule[i - 1].to == Rule[i].to && Rule[i - 1].balance == Rule[i].balance
        && Rule[i - 1].toLast < Rule[i].toLast;
}

// Whether every recent-number move into state t + 1 also moves into t, so that the
// sum of what they bring into t + 1 goes on into t.
constexpr bool RecentSumGoesOn(std::size_t t)
{
    for (const Move& m : Rule) {
        if (m.spin == Spin::Recent && m.to <= t + 1 && t + 1 <= m.toLast && m.to > t) {
            return false;
        }
    }
    return true;
}

// Whether numbers of kind `spin` move mass into state t.
constexpr bool Brings(std::size_t t, Spin spin)
{
    for (const Move& m : Rule) {
        if (m.spin == spin && m.to <= t && t <= m.toLast) {
            return true;
        }
    }
    return false;
}

// The chain seen at its betting coups only: a hit (probability `hit`) pays the win
// and, once the next bet is placed, its stake; a miss another stake (the moves that
// BalanceMovesOnlyWithABet holds the rule to). Derived from the rule for the
// solvers that need no run lengths.
struct BetChain {
    double hit = 0;
    double miss = 0;

    static BetChain Of(std::int32_t wheel)
    {
        const auto w = Weights<double>::Of(wheel);
        BetChain c;
        for (const Move& m : Rule) {
            if (m.from == BetState) {
                (m.to == BetState ? c.miss : c.hit) += w.Of(m) * static_cast<double>(m.Targets());
            }
        }
        return c;
    }
};

// The chain's mass over (rule state, balance) for balances loss .. loss + width - 1,
// advanced one coup at a time. Mass leaving the band is handed to a callback with
// the stop reason and the final balance as an offset from the loss level.
template <typename Num> class Walk {
public:
    Walk(std::int64_t width, const Weights<Num>& weights)
        : width_(static_cast<std::size_t>(width))
        , w_(weights)
        , mass_(RuleStates * width_, Num{})
        , next_(RuleStates * width_, Num{})
        , recent_(width_, Num{})
    {
    }

    // Bytes a walk of `width` balances holds.
    static constexpr double Bytes(std::int64_t width) noexcept
    {
        return (2.0 * RuleStates + 1) * static_cast<double>(width) * sizeof(Num);
    }

    void Put(std::size_t state, std::int64_t offset, Num amount) { At(mass_, state)[offset] += amount; }
    [[nodiscard]] const Num* State(std::size_t state) const { return mass_.data() + state * width_; }
    [[nodiscard]] Num* MutableState(std::size_t state) { return At(mass_, state); }
    [[nodiscard]] std::size_t Width() const noexcept { return width_; }

    // Plays one coup; end(reason, offset, amount) for every piece of mass that stops.
    template <typename End> void Step(End&& end)
    {
        // Each state gathers what the moves bring into it. Recent numbers weigh the
        // same whatever state they come from, so their mass is added up first; the
        // states are taken from the last, so that the sum for run 7 goes on into
        // the sums for runs 6, 5, ... (one recent number cuts every longer run).
        std::fill(recent_.begin(), recent_.end(), Num{});
        ForEachStateBackwards([&](auto t) {
            constexpr std::size_t T = decltype(t)::value;
            Num* to = At(next_, T);
            if constexpr (Brings(T, Spin::Recent)) {
                if constexpr (!RecentSumGoesOn(T)) {
                    std::fill(recent_.begin(), recent_.end(), Num{});
                }
                ForEachMove([&](auto i) {
                    constexpr Move M = Rule[decltype(i)::value];
                    constexpr bool Into = M.spin == Spin::Recent && M.to <= T && T <= M.toLast;
                    constexpr bool Counted = RecentSumGoesOn(T) && M.to <= T + 1 && T + 1 <= M.toLast;
                    if constexpr (Into && !Counted) {
                        Shifted<M.balance>(State(M.from), recent_.data(), Num{1});
                    }
                });
                for (std::size_t y = 0; y < width_; ++y) {
                    to[y] = w_.recent * recent_[y];
                }
            } else {
                std::fill(to, to + width_, Num{});
            }
            ForEachMove([&](auto i) {
                constexpr Move M = Rule[decltype(i)::value];
                if constexpr (M.spin != Spin::Recent && M.to <= T && T <= M.toLast) {
                    Shifted<M.balance>(State(M.from), to, w_.Of(M));
                }
            });
        });
        // Mass that a move takes beyond a level ends there.
        const auto n = static_cast<std::ptrdiff_t>(width_);
        ForEachMove([&](auto i) {
            constexpr Move M = Rule[decltype(i)::value];
            constexpr auto Shift = static_cast<std::ptrdiff_t>(M.balance);
            if constexpr (Shift != 0) {
                constexpr StopReason Reason = Shift > 0 ? StopReason::Target : StopReason::Limit;
                const Num w = w_.Of(M);
                const Num* from = State(M.from);
                const std::ptrdiff_t first = Shift > 0 ? std::max<std::ptrdiff_t>(n - Shift, 0) : 0;
                const std::ptrdiff_t last = Shift > 0 ? n : std::min(-Shift, n);
                for (std::ptrdiff_t x = first; x < last; ++x) {
                    const Num amount = w * from[x];
                    if (amount != Num{}) {
                        end(Reason, x + Shift, static_cast<Num>(M.Targets()) * amount);
                    }
                }
            }
        });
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
    // to[x + Shift] += weight * from[x] wherever x + Shift lies in the band.
    template <std::int64_t Shift> void Shifted(const Num* from, Num* to, Num weight) const
    {
        const auto n = static_cast<std::ptrdiff_t>(width_);
        const std::ptrdiff_t first = std::min(n, std::max<std::ptrdiff_t>(0, -Shift));
        const std::ptrdiff_t last = std::max(first, std::min(n, n - static_cast<std::ptrdiff_t>(Shift)));
        for (std::ptrdiff_t x = first; x < last; ++x) {
            to[x + Shift] += weight * from[x];
        }
    }

    Num* At(std::vector<Num>& v, std::size_t state) { return v.data() + state * width_; }

    std::size_t width_;
    Weights<Num> w_;
    std::vector<Num> mass_;
    std::vector<Num> next_;
    std::vector<Num> recent_; // the recent numbers' mass gathered for a state
};

} // namespace chain
} // namespace sim
