// The exact figures against the simulation: one game's exact figures (defaults, no
// coup cap, and a cap that binds), a sweep over 9,801 (target, limit) pairs and a
// capped one, and the time a simulation would need for the target chance to within
// ±0.01 % (95 % interval), estimated from its measured rate per game.
#include "exact/Exact.h"
#include "exact/Sweep.h"
#include "stats/Simulate.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <limits>

namespace {

void BM_ExactDefaults(benchmark::State& bench)
{
    const sim::ExactOptions options;
    for (auto _ : bench) {
        const sim::ExactResult r = sim::ComputeExact(options);
        benchmark::DoNotOptimize(r.stopped[0]);
        bench.counters["coups_followed"] = static_cast<double>(r.coups.size());
    }
}
BENCHMARK(BM_ExactDefaults)->Unit(benchmark::kMillisecond);

// The defaults under a cap of 100 coups, which binds: the chain of betting coups
// with the phases' time (ExactBets.h).
void BM_ExactCapped(benchmark::State& bench)
{
    sim::ExactOptions options;
    options.maxCoups = 100;
    for (auto _ : bench) {
        const sim::ExactResult r = sim::ComputeExact(options);
        benchmark::DoNotOptimize(r.stopped[0]);
    }
}
BENCHMARK(BM_ExactCapped)->Unit(benchmark::kMillisecond);

void BM_Sweep(benchmark::State& bench)
{
    sim::SweepOptions options;
    options.targets = sim::ParseGridRange("10:500:5", "--targets");
    options.limits = sim::ParseGridRange("10:500:5", "--limits");
    for (auto _ : bench) {
        const auto points = sim::Sweep(options, static_cast<unsigned>(bench.range(0)));
        benchmark::DoNotOptimize(points.data());
        bench.counters["pairs"] = static_cast<double>(points.size());
    }
}
BENCHMARK(BM_Sweep)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// A sweep under a cap: the backward induction over the remaining coups, on one thread.
void BM_SweepCapped(benchmark::State& bench)
{
    sim::SweepOptions options;
    options.targets = sim::ParseGridRange("10:200:10", "--targets");
    options.limits = sim::ParseGridRange("10:200:10", "--limits");
    options.maxCoups = 200;
    for (auto _ : bench) {
        const auto points = sim::Sweep(options, 1);
        benchmark::DoNotOptimize(points.data());
    }
}
BENCHMARK(BM_SweepCapped)->Unit(benchmark::kMillisecond);

// Simulated games of the defaults, played until a notice (no practical cap), on the
// benchmark's thread count; reports the games and the seconds the simulation would
// need to pin the target chance to ±0.01 % at 95 %.
void BM_SimulateSamePrecision(benchmark::State& bench)
{
    sim::SimulateOptions options;
    options.games = 200000;
    options.maxCoups = std::numeric_limits<std::int32_t>::max();
    options.threads = static_cast<unsigned>(bench.range(0));
    const double p = sim::ComputeExact({}).stopped[0];
    constexpr double HalfWidth = 1e-4;
    const double gamesNeeded = sim::Z95 * sim::Z95 * p * (1 - p) / (HalfWidth * HalfWidth);
    double seconds = 0;
    std::uint64_t games = 0;
    for (auto _ : bench) {
        const auto begin = std::chrono::steady_clock::now();
        const sim::Tally tally = sim::Simulate(options);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        games += tally.Games();
        benchmark::DoNotOptimize(tally.Hits());
    }
    bench.counters["games_needed"] = gamesNeeded;
    bench.counters["seconds_needed"] = gamesNeeded * seconds / static_cast<double>(games);
    bench.SetItemsProcessed(static_cast<std::int64_t>(games));
}
BENCHMARK(BM_SimulateSamePrecision)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
