// Every outcome of every spin sequence up to a length, counted exactly on the chain:
// the reference the exact figures and the engine are held to in the tests.
#pragma once

#include "exact/Exact.h"

#include <cstdint>
#include <map>

namespace sim {

// How a game over a fixed spin sequence ends: reason, coups played, final balance.
struct GameOutcome {
    StopReason reason = StopReason::Cap;
    std::int32_t coups = 0;
    std::int64_t balance = 0;

    friend bool operator==(const GameOutcome&, const GameOutcome&) = default;
    friend bool operator<(const GameOutcome& a, const GameOutcome& b) noexcept
    {
        if (a.reason != b.reason) {
            return a.reason < b.reason;
        }
        return a.coups != b.coups ? a.coups < b.coups : a.balance < b.balance;
    }
};

// Of all wheel^spins sequences of `spins` numbers, how many give each outcome when
// played until a notice or until the sequence ends (reason Cap after `spins`
// coups), counted exactly from the chain. ExactError when wheel^spins exceeds 2^64.
std::map<GameOutcome, std::uint64_t> CountOutcomes(const GameSettings& game, std::int32_t wheel, std::int32_t spins);

} // namespace sim
