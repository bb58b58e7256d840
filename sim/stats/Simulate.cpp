#include "stats/Simulate.h"

#include "play/Random.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace sim {

StopReason PlayRandomGame(Game& game, std::uint64_t seed, std::uint64_t index, std::int32_t maxCoups) noexcept
{
    SpinGenerator spins(seed, index);
    for (std::int32_t coup = 0; coup < maxCoups; ++coup) {
        const TCoupResult result = game.Play(spins.Next());
        if (HasNotice(result)) {
            return NoticeOf(result);
        }
    }
    return StopReason::Cap;
}

namespace {

// Games are handed out in blocks, so that threads finishing early take more: at most
// 1024 games, and small enough that every thread gets some 16 blocks.
constexpr std::uint64_t MaxBlockGames = 1024;
constexpr std::uint64_t BlocksPerThread = 16;

void PlayBlocks(const SimulateOptions& options, std::uint64_t blockGames, std::atomic<std::uint64_t>& nextBlock,
    Tally& tally, std::atomic<std::uint64_t>* gamesDone)
{
    while (true) {
        const std::uint64_t first = nextBlock.fetch_add(1, std::memory_order_relaxed) * blockGames;
        if (first >= options.games) {
            return;
        }
        const std::uint64_t last = std::min(options.games, first + blockGames);
        for (std::uint64_t index = first; index < last; ++index) {
            Game game(options.game);
            const StopReason reason = PlayRandomGame(game, options.seed, index, options.maxCoups);
            tally.Add(game, reason);
        }
        if (gamesDone != nullptr) {
            gamesDone->fetch_add(last - first, std::memory_order_relaxed);
        }
    }
}

} // namespace

Tally Simulate(const SimulateOptions& options, std::atomic<std::uint64_t>* gamesDone)
{
    const std::uint64_t threads = std::max(1U, options.threads);
    const std::uint64_t blockGames
        = std::clamp<std::uint64_t>(options.games / (threads * BlocksPerThread), 1, MaxBlockGames);
    const std::uint64_t blocks = (options.games + blockGames - 1) / blockGames;
    const auto threadCount
        = static_cast<unsigned>(std::clamp<std::uint64_t>(threads, 1, std::max<std::uint64_t>(blocks, 1)));
    std::atomic<std::uint64_t> nextBlock{0};
    // One tally per thread, each a few hundred bytes until its games fill it.
    std::vector<Tally> tallies;
    tallies.reserve(threadCount);
    for (unsigned i = 0; i < threadCount; ++i) {
        tallies.emplace_back(options.game.start);
    }
    std::vector<std::thread> workers;
    workers.reserve(threadCount - 1);
    for (unsigned i = 1; i < threadCount; ++i) {
        workers.emplace_back([&options, blockGames, &nextBlock, &tally = tallies[i], gamesDone] {
            PlayBlocks(options, blockGames, nextBlock, tally, gamesDone);
        });
    }
    PlayBlocks(options, blockGames, nextBlock, tallies[0], gamesDone);
    for (auto& worker : workers) {
        worker.join();
    }
    for (unsigned i = 1; i < threadCount; ++i) {
        tallies[0].Merge(tallies[i]);
    }
    return std::move(tallies[0]);
}

} // namespace sim
