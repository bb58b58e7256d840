// One game as a player of the program plays it: the engine started from a
// zero-filled state, reset, given target, loss limit and starting balance, then
// one CountCoup and EvaluateCoup per spin.
#pragma once

#include "GameEngine.h"
#include "play/StopReason.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

namespace sim {

struct GameSettings {
    std::int32_t start = 100; // StartBalance
    std::int32_t target = 50; // ProfitTarget
    std::int32_t limit = 50; // MaxLoss
};

// One coup moves the balance by at most the payout or the stake.
inline constexpr std::int64_t MaxBalanceStep = std::max(Payout, StakePerCoup);

inline constexpr std::int64_t LowestBalance = std::numeric_limits<std::int32_t>::min();
inline constexpr std::int64_t HighestBalance = std::numeric_limits<std::int32_t>::max();

// How far the coup that ends a game can take its balance beyond a level: below the
// loss level by a stake; above the target level by a win, which comes only on the
// coup after a stake, so from at most the target level less that stake.
inline constexpr std::int64_t MaxBalanceAboveTarget = Payout - StakePerCoup;
inline constexpr std::int64_t MaxBalanceBelowLoss = StakePerCoup;

// Whether both levels, start + target and start - limit, are 32-bit numbers, as the
// engine compares the balance with them in 32 bits.
constexpr bool LevelsFit(const GameSettings& game) noexcept
{
    const std::int64_t target = std::int64_t{game.start} + game.target;
    const std::int64_t loss = std::int64_t{game.start} - game.limit;
    return target >= LowestBalance && target <= HighestBalance && loss >= LowestBalance && loss <= HighestBalance;
}

// Whether every balance of a game that ends at its first notice is a 32-bit number,
// however many coups it lasts (the levels being 32-bit numbers). A start beyond a
// level ends the game on its first coup, which neither stakes nor wins; from within
// the levels the balance leaves them only on the coup that ends the game.
constexpr bool LevelsBoundBalance(const GameSettings& game) noexcept
{
    const std::int64_t target = std::int64_t{game.start} + game.target;
    const std::int64_t loss = std::int64_t{game.start} - game.limit;
    if (game.start > target || game.start < loss) {
        return true;
    }
    return target + MaxBalanceAboveTarget <= HighestBalance && loss - MaxBalanceBelowLoss >= LowestBalance;
}

// The most coups after which every balance a game can reach is still a 32-bit number.
constexpr std::int64_t SafeCoups(const GameSettings& game) noexcept
{
    const std::int64_t room = std::min(HighestBalance - game.start, std::int64_t{game.start} - LowestBalance);
    return room / MaxBalanceStep;
}

class Game {
public:
    explicit constexpr Game(const GameSettings& settings) noexcept
    {
        ResetGame(state_);
        SetProfitTarget(state_, settings.target);
        SetMaxLoss(state_, settings.limit);
        SetStartBalance(state_, settings.start);
    }

    // Plays one spin. A betting coup is one on which the stake of the previous
    // evaluation stood; it is a hit when the evaluation pays the win.
    constexpr TCoupResult Play(std::int32_t number) noexcept
    {
        const bool betting = state_.Stake == StakePerCoup;
        CountCoup(state_);
        const TCoupResult result = EvaluateCoup(state_, number);
        ++coups_;
        if (betting) {
            ++bettingCoups_;
            const std::int64_t outcome = std::int64_t{state_.Win} - StakePerCoup;
            bettingResult_ += outcome;
            bettingResultSquares_ += outcome * outcome;
            hits_ += state_.Win != 0 ? 1 : 0;
        }
        return result;
    }

    [[nodiscard]] constexpr const TGameState& State() const noexcept { return state_; }
    [[nodiscard]] constexpr std::int64_t Coups() const noexcept { return coups_; }
    // Whether the balance after one more coup is certain to be a 32-bit number: a coup
    // raises it by at most the payout and lowers it by at most the stake.
    [[nodiscard]] constexpr bool CanPlay() const noexcept
    {
        return std::int64_t{state_.Balance} + Payout <= std::numeric_limits<std::int32_t>::max()
            && std::int64_t{state_.Balance} - StakePerCoup >= std::numeric_limits<std::int32_t>::min();
    }
    [[nodiscard]] constexpr std::int64_t BettingCoups() const noexcept { return bettingCoups_; }
    // Betting coups that won.
    [[nodiscard]] constexpr std::int64_t Hits() const noexcept { return hits_; }
    // Sum over the betting coups of win minus stake, and of its square.
    [[nodiscard]] constexpr std::int64_t BettingResult() const noexcept { return bettingResult_; }
    [[nodiscard]] constexpr std::int64_t BettingResultSquares() const noexcept { return bettingResultSquares_; }

    // The seven numbers of the bet now standing, newest first; valid while BetFlag is 1.
    [[nodiscard]] constexpr std::array<std::int32_t, BetSpan> Bet() const noexcept
    {
        return PlacedBet(state_);
    }

private:
    TGameState state_{};
    std::int64_t coups_ = 0;
    std::int64_t bettingCoups_ = 0;
    std::int64_t hits_ = 0;
    std::int64_t bettingResult_ = 0;
    std::int64_t bettingResultSquares_ = 0;
};

} // namespace sim
