// Throughput of kolvarin-sim's core: simulated coups per second on one and on all
// cores, and reading a spin file of 10^8 numbers (written once into a temporary
// folder and removed at the end).
#include "stats/Simulate.h"
#include "play/SpinReader.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// Simulates with the options on the benchmark's thread count; items are coups.
void RunSimulation(benchmark::State& bench, sim::SimulateOptions options)
{
    options.threads = static_cast<unsigned>(bench.range(0));
    std::uint64_t coups = 0;
    for (auto _ : bench) {
        const sim::Tally tally = sim::Simulate(options);
        coups += tally.Coups();
        benchmark::DoNotOptimize(tally.Hits());
    }
    bench.SetItemsProcessed(static_cast<std::int64_t>(coups));
}

// The default game (start 100, target 50, limit 50, at most 1000 coups).
void BM_Simulate(benchmark::State& bench)
{
    sim::SimulateOptions options;
    options.games = 200000;
    RunSimulation(bench, options);
}
BENCHMARK(BM_Simulate)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// Long games (levels never reached): coups without the cost of starting games.
void BM_SimulateLongGames(benchmark::State& bench)
{
    sim::SimulateOptions options;
    options.game = {0, 1 << 30, 1 << 30};
    options.games = 64;
    options.maxCoups = 200000;
    RunSimulation(bench, options);
}
BENCHMARK(BM_SimulateLongGames)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

class SpinFile {
public:
    static constexpr std::int64_t Numbers = 100000000;

    SpinFile()
    {
        folder_ = std::filesystem::temp_directory_path() / ("kolvarin-sim-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        path_ = (folder_ / "spins.txt").string();
        std::ofstream out(path_, std::ios::binary);
        std::string block;
        std::uint64_t x = 88172645463325252U; // xorshift64: any mix of one- and two-digit numbers
        for (std::int64_t i = 0; i < Numbers; ++i) {
            x ^= x << 13U;
            x ^= x >> 7U;
            x ^= x << 17U;
            block += std::to_string(x % 37);
            block.push_back(i % 16 == 15 ? '\n' : ' ');
            if (block.size() > (1U << 20U)) {
                out << block;
                block.clear();
            }
        }
        out << block;
    }
    ~SpinFile() { std::filesystem::remove_all(folder_); }
    SpinFile(const SpinFile&) = delete;
    SpinFile& operator=(const SpinFile&) = delete;
    SpinFile(SpinFile&&) = delete;
    SpinFile& operator=(SpinFile&&) = delete;

    [[nodiscard]] const std::string& Path() const { return path_; }

private:
    std::filesystem::path folder_;
    std::string path_;
};

void BM_ReadSpinFile(benchmark::State& bench)
{
    static const SpinFile file;
    std::int64_t bytes = 0;
    for (auto _ : bench) {
        sim::SpinReader reader(file.Path());
        std::int32_t number = 0;
        std::int64_t sum = 0;
        std::int64_t count = 0;
        while (reader.Next(number)) {
            sum += number;
            ++count;
        }
        benchmark::DoNotOptimize(sum);
        if (count != SpinFile::Numbers) {
            bench.SkipWithError("wrong count");
        }
        bytes += static_cast<std::int64_t>(reader.BytesRead());
    }
    bench.SetBytesProcessed(bytes);
    bench.SetItemsProcessed(SpinFile::Numbers * static_cast<std::int64_t>(bench.iterations()));
}
BENCHMARK(BM_ReadSpinFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
