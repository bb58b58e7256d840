#include "CountOutcomes.h"

#include "exact/ExactChain.h"

#include <limits>
#include <vector>

namespace sim {

std::map<GameOutcome, std::uint64_t> CountOutcomes(const GameSettings& game, std::int32_t wheel, std::int32_t spins)
{
    CheckWheel(wheel);
    const Levels levels = LevelsOf(game);
    // powers[k] = wheel^k: the sequences that share a prefix of spins - k numbers.
    std::vector<std::uint64_t> powers{1};
    for (std::int32_t k = 0; k < spins; ++k) {
        if (powers.back() > std::numeric_limits<std::uint64_t>::max() / static_cast<std::uint64_t>(wheel)) {
            throw ExactError("zu viele Folgen zum Zählen");
        }
        powers.push_back(powers.back() * static_cast<std::uint64_t>(wheel));
    }
    std::map<GameOutcome, std::uint64_t> counts;
    const std::int64_t start = game.start;
    if (spins <= 0) {
        counts[{StopReason::Cap, 0, start}] = 1;
        return counts;
    }
    if (start > levels.target || start < levels.loss) {
        const StopReason reason = start > levels.target ? StopReason::Target : StopReason::Limit;
        counts[{reason, 1, start}] = powers.back();
        return counts;
    }
    const std::int64_t width = levels.target - levels.loss + 1;
    chain::Walk<std::uint64_t> walk(width, chain::Weights<std::uint64_t>::Of(wheel));
    walk.Put(0, start - levels.loss, 1);
    for (std::int32_t k = 1; k <= spins; ++k) {
        const std::uint64_t rest = powers[static_cast<std::size_t>(spins - k)];
        walk.Step([&](StopReason reason, std::ptrdiff_t offset, std::uint64_t amount) {
            counts[{reason, k, levels.loss + offset}] += amount * rest;
        });
    }
    for (std::size_t s = 0; s < chain::RuleStates; ++s) {
        const std::uint64_t* m = walk.State(s);
        for (std::size_t x = 0; x < walk.Width(); ++x) {
            if (m[x] != 0) {
                counts[{StopReason::Cap, spins, levels.loss + static_cast<std::int64_t>(x)}] += m[x];
            }
        }
    }
    return counts;
}

} // namespace sim
