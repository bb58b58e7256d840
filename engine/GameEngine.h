// Operations on the game state: reset, settings, counting and evaluating a coup.
// None of them allocates, throws or fails; 32-bit sums wrap in two's complement.
#pragma once

#include "GameState.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

// The seven history slots a bet covers: the entered number (slot 0) and the six before it.
inline constexpr std::array<std::size_t, BetSpan> BetSlots{0, 2, 3, 4, 5, 6, 7};

// The numbers of those slots: the bet placed by the last evaluation when BetFlag is 1.
constexpr std::array<std::int32_t, BetSpan> PlacedBet(const TGameState& state) noexcept
{
    std::array<std::int32_t, BetSpan> bet{};
    for (std::size_t i = 0; i < BetSpan; ++i) {
        bet[i] = state.History[BetSlots[i]];
    }
    return bet;
}

namespace detail {

// Wrapping 32-bit arithmetic without signed overflow: the sum is formed in
// unsigned arithmetic, and the conversion back to signed is modular (C++20).
constexpr std::int32_t WrapAdd(std::int32_t a, std::int32_t b) noexcept
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

constexpr std::int32_t WrapSub(std::int32_t a, std::int32_t b) noexcept
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

constexpr bool BetRuleMet(const TGameState& state) noexcept
{
    const auto& h = state.History;
    for (const std::size_t slot : BetSlots) {
        if (h[slot] == NoNumber) {
            return false;
        }
    }
    for (std::size_t i = 0; i < BetSlots.size(); ++i) {
        for (std::size_t j = i + 1; j < BetSlots.size(); ++j) {
            if (h[BetSlots[i]] == h[BetSlots[j]]) {
                return false;
            }
        }
    }
    // A hit on the oldest number of a standing bet: it now stands in slot 8.
    return h[0] != h[8];
}

} // namespace detail

constexpr void ResetGame(TGameState& state) noexcept
{
    for (auto& slot : state.History) {
        slot = NoNumber;
    }
    state.CoupCount = 0;
    state.Stake = 0;
}

constexpr void SetStartBalance(TGameState& state, std::int32_t amount) noexcept
{
    state.StartBalance = amount;
    state.Balance = amount;
}

constexpr void SetProfitTarget(TGameState& state, std::int32_t amount) noexcept
{
    state.ProfitTarget = amount;
}

constexpr void SetMaxLoss(TGameState& state, std::int32_t amount) noexcept
{
    state.MaxLoss = amount;
}

constexpr std::int32_t CountCoup(TGameState& state) noexcept
{
    state.CoupCount = detail::WrapAdd(state.CoupCount, 1);
    return state.CoupCount;
}

constexpr TCoupResult EvaluateCoup(TGameState& state, std::int32_t number) noexcept
{
    auto& h = state.History;
    h[0] = number;
    // Slot k := slot k-1 for k = 50 down to 1. At run time as two fixed-size block
    // copies through a local buffer, which compilers expand inline into vector moves
    // at any optimisation level (the element loop is vectorised only at -O3).
    if (std::is_constant_evaluated()) {
        std::copy_backward(h.begin(), h.end() - 1, h.end());
    } else {
        std::array<std::int32_t, HistorySlots - 1> moved; // NOLINT(cppcoreguidelines-pro-type-member-init): filled next
        std::memcpy(moved.data(), h.data(), sizeof moved);
        std::memcpy(h.data() + 1, moved.data(), sizeof moved);
    }
    state.BetFlag = detail::BetRuleMet(state) ? 1 : 0;
    // Stake still holds the bet placed by the previous evaluation.
    state.Win = (state.BetFlag == 0 && state.Stake == StakePerCoup) ? Payout : 0;
    state.Stake = state.BetFlag == 1 ? StakePerCoup : 0;
    state.NetStaked = detail::WrapSub(detail::WrapAdd(state.NetStaked, state.Stake), state.Win);
    state.Balance = detail::WrapSub(state.StartBalance, state.NetStaked);
    state.TargetLevel = detail::WrapAdd(state.StartBalance, state.ProfitTarget);
    state.LossLevel = detail::WrapSub(state.StartBalance, state.MaxLoss);
    return TCoupResult{state.Balance > state.TargetLevel, state.Balance < state.LossLevel};
}
