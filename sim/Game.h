// One game as a player of the program plays it: the engine started from a
// zero-filled state, reset, given target, loss limit and starting balance, then
// one CountCoup and EvaluateCoup per spin.
#pragma once

#include "GameEngine.h"

#include <array>
#include <cstdint>

namespace sim {

struct GameSettings {
    std::int32_t start = 100; // StartBalance
    std::int32_t target = 50; // ProfitTarget
    std::int32_t limit = 50; // MaxLoss
};

// Why a game ended: the target notice, the loss notice (target first when both are
// reported), the coup cap of a simulation, or the end of a spin file.
enum class StopReason : std::uint8_t { Target, Limit, Cap, End };
inline constexpr std::size_t StopReasonCount = 4;

constexpr StopReason NoticeOf(TCoupResult result) noexcept
{
    return result.TargetReached ? StopReason::Target : StopReason::Limit;
}

constexpr bool HasNotice(TCoupResult result) noexcept
{
    return result.TargetReached || result.LossLimitReached;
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
        }
        return result;
    }

    [[nodiscard]] constexpr const TGameState& State() const noexcept { return state_; }
    [[nodiscard]] constexpr std::int64_t Coups() const noexcept { return coups_; }
    [[nodiscard]] constexpr std::int64_t BettingCoups() const noexcept { return bettingCoups_; }
    // Betting coups that won: each pays Payout against the standing stake.
    [[nodiscard]] constexpr std::int64_t Hits() const noexcept
    {
        return (bettingResult_ + std::int64_t{StakePerCoup} * bettingCoups_) / Payout;
    }
    // Sum over the betting coups of win minus stake, and of its square.
    [[nodiscard]] constexpr std::int64_t BettingResult() const noexcept { return bettingResult_; }
    [[nodiscard]] constexpr std::int64_t BettingResultSquares() const noexcept { return bettingResultSquares_; }

    // The seven numbers of the bet now standing, newest first; valid while BetFlag is 1.
    [[nodiscard]] constexpr std::array<std::int32_t, BetSpan> Bet() const noexcept
    {
        const auto& h = state_.History;
        return {h[0], h[2], h[3], h[4], h[5], h[6], h[7]};
    }

private:
    TGameState state_{};
    std::int64_t coups_ = 0;
    std::int64_t bettingCoups_ = 0;
    std::int64_t bettingResult_ = 0;
    std::int64_t bettingResultSquares_ = 0;
};

} // namespace sim
