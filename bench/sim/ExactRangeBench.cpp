// The exact figures against one frame (16 ms) over the range a window offers:
// target and limit 1 to 1000 each, a cap of 1 to 1000 coups or none. The scans time
// every setting of a grid (best of three for the capped ones) and report the
// slowest; the settings below are timed as usual. The starting balance only moves
// both levels (the solver sees the distance and the start's offset from the loss
// level), so start 100 stands for all starts inside the 32-bit range.
#include "exact/Exact.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <optional>

namespace {

constexpr double FloorMs = 16;

double MillisecondsOf(const sim::ExactOptions& options, int runs)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        const auto begin = std::chrono::steady_clock::now();
        const sim::ExactResult r = sim::ComputeExact(options);
        benchmark::DoNotOptimize(r.stopped[0]);
        best = std::min(
            best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
    }
    return best;
}

constexpr std::initializer_list<std::int32_t> Levels{1, 7, 36, 100, 250, 500, 750, 1000};

// Every cap of the grid (none excluded) for every target and limit, at starts 100 and -1000.
void BM_ExactScanCapped(benchmark::State& bench)
{
    for (auto _ : bench) {
        double worst = 0;
        sim::ExactOptions at;
        int settings = 0;
        for (const std::int32_t start : {100, -1000}) {
            for (const std::int32_t target : Levels) {
                for (const std::int32_t limit : Levels) {
                    for (const std::int32_t cap : {1, 7, 8, 50, 100, 300, 500, 700, 1000}) {
                        sim::ExactOptions options;
                        options.game = {start, target, limit};
                        options.maxCoups = cap;
                        const double ms = MillisecondsOf(options, 3);
                        ++settings;
                        if (ms > worst) {
                            worst = ms;
                            at = options;
                        }
                    }
                }
            }
        }
        bench.counters["settings"] = settings;
        bench.counters["worst_ms"] = worst;
        bench.counters["floor_ms"] = FloorMs;
        bench.counters["worst_target"] = at.game.target;
        bench.counters["worst_limit"] = at.game.limit;
        bench.counters["worst_cap"] = *at.maxCoups;
    }
}
BENCHMARK(BM_ExactScanCapped)->Iterations(1)->Unit(benchmark::kMillisecond);

// Without a cap, each setting once; also the widest symmetric setting within the floor.
void BM_ExactScanUncapped(benchmark::State& bench)
{
    for (auto _ : bench) {
        double worst = 0;
        sim::ExactOptions at;
        for (const std::int32_t target : Levels) {
            for (const std::int32_t limit : Levels) {
                sim::ExactOptions options;
                options.game = {100, target, limit};
                const double ms = MillisecondsOf(options, 1);
                if (ms > worst) {
                    worst = ms;
                    at = options;
                }
            }
        }
        std::int32_t within = 0;
        for (std::int32_t level = 50; level <= 1000; level += 10) {
            sim::ExactOptions options;
            options.game = {100, level, level};
            if (MillisecondsOf(options, 3) > FloorMs) {
                break;
            }
            within = level;
        }
        bench.counters["worst_ms"] = worst;
        bench.counters["floor_ms"] = FloorMs;
        bench.counters["worst_target"] = at.game.target;
        bench.counters["worst_limit"] = at.game.limit;
        bench.counters["symmetric_within_floor"] = within;
    }
}
BENCHMARK(BM_ExactScanUncapped)->Iterations(1)->Unit(benchmark::kMillisecond);

// Without a cap and without the distribution of coups (coupsWithoutCap false): every
// other figure, best of three per setting.
void BM_ExactScanWithoutCoups(benchmark::State& bench)
{
    for (auto _ : bench) {
        double worst = 0;
        sim::ExactOptions at;
        for (const std::int32_t target : Levels) {
            for (const std::int32_t limit : Levels) {
                sim::ExactOptions options;
                options.game = {100, target, limit};
                options.coupsWithoutCap = false;
                const double ms = MillisecondsOf(options, 3);
                if (ms > worst) {
                    worst = ms;
                    at = options;
                }
            }
        }
        bench.counters["worst_ms"] = worst;
        bench.counters["floor_ms"] = FloorMs;
        bench.counters["worst_target"] = at.game.target;
        bench.counters["worst_limit"] = at.game.limit;
    }
}
BENCHMARK(BM_ExactScanWithoutCoups)->Iterations(1)->Unit(benchmark::kMillisecond);

// One setting: start 100, target, limit, cap (0: none), coups (0: without the
// distribution of coups when there is no cap).
void BM_ExactSetting(benchmark::State& bench)
{
    sim::ExactOptions options;
    options.game = {100, static_cast<std::int32_t>(bench.range(0)), static_cast<std::int32_t>(bench.range(1))};
    if (bench.range(2) > 0) {
        options.maxCoups = static_cast<std::int32_t>(bench.range(2));
    }
    options.coupsWithoutCap = bench.range(3) != 0;
    for (auto _ : bench) {
        const sim::ExactResult r = sim::ComputeExact(options);
        benchmark::DoNotOptimize(r.stopped[0]);
        bench.counters["coups_followed"] = static_cast<double>(r.coups.size());
    }
    bench.counters["floor_ms"] = FloorMs;
}
BENCHMARK(BM_ExactSetting)
    ->ArgNames({"target", "limit", "cap", "coups"})
    ->Args({500, 500, 300, 1}) // kolvarin-sim exact --max-coups 300 --target 500 --limit 500
    ->Args({1000, 1000, 1000, 1})
    ->Args({100, 36, 1000, 1}) // the slowest capped setting of the scan
    ->Args({50, 50, 1000, 1})
    ->Args({50, 50, 0, 1}) // the defaults
    ->Args({130, 130, 0, 1})
    ->Args({1000, 1000, 0, 1}) // the slowest setting without a cap
    ->Args({1000, 1000, 0, 0}) // the same without the distribution of coups
    ->Unit(benchmark::kMillisecond);

} // namespace
