#include "exact/Sweep.h"

#include "exact/ExactBand.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <map>
#include <string>
#include <thread>

namespace sim {

std::int64_t GridRange::Count() const noexcept
{
    if (step <= 0 || first > last) {
        return 0;
    }
    return (std::int64_t{last} - first) / step + 1;
}

std::int32_t GridRange::At(std::int64_t index) const noexcept
{
    return static_cast<std::int32_t>(first + index * step);
}

namespace {

bool ParseInt(std::string_view text, std::int32_t& value)
{
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc{} && ptr == end && !text.empty();
}

} // namespace

GridRange ParseGridRange(std::string_view text, std::string_view what)
{
    const std::string prefix = "Option " + std::string(what) + ": ";
    const std::string quoted = "„" + std::string(text) + "“";
    GridRange range;
    const std::size_t colon1 = text.find(':');
    bool ok = false;
    if (colon1 == std::string_view::npos) {
        ok = ParseInt(text, range.first);
        range.last = range.first;
    } else {
        const std::size_t colon2 = text.find(':', colon1 + 1);
        ok = colon2 != std::string_view::npos && ParseInt(text.substr(0, colon1), range.first)
            && ParseInt(text.substr(colon1 + 1, colon2 - colon1 - 1), range.last)
            && ParseInt(text.substr(colon2 + 1), range.step);
    }
    if (!ok) {
        throw ExactError(prefix + quoted + " ist kein Raster A:B:SCHRITT aus ganzen Zahlen");
    }
    if (range.first > range.last) {
        throw ExactError(prefix + quoted + ": Anfang " + std::to_string(range.first) + " größer als Ende "
            + std::to_string(range.last));
    }
    if (range.step <= 0) {
        throw ExactError(prefix + quoted + ": Schritt " + std::to_string(range.step) + " muss größer als 0 sein");
    }
    return range;
}

namespace {

// The level distances of the grid that need a computation (crossed levels need none).
std::vector<std::int64_t> Distances(const SweepOptions& options)
{
    std::vector<std::int64_t> distances;
    const std::int64_t targets = options.targets.Count();
    const std::int64_t limits = options.limits.Count();
    for (std::int64_t t = 0; t < targets; ++t) {
        for (std::int64_t l = 0; l < limits; ++l) {
            const std::int64_t d = std::int64_t{options.targets.At(t)} + options.limits.At(l);
            if (d >= 0) {
                distances.push_back(d);
            }
        }
        std::sort(distances.begin(), distances.end());
        distances.erase(std::unique(distances.begin(), distances.end()), distances.end());
    }
    return distances;
}

} // namespace

void CheckSweep(const SweepOptions& options)
{
    CheckWheel(options.wheel);
    for (const GridRange* range : {&options.targets, &options.limits}) {
        if (range->Count() <= 0) {
            throw ExactError("Raster " + std::to_string(range->first) + ":" + std::to_string(range->last) + ":"
                + std::to_string(range->step) + " ist leer");
        }
    }
    const std::int64_t points = options.targets.Count() * options.limits.Count();
    if (points > MaxGridPoints) {
        throw ExactError("Raster mit " + std::to_string(points) + " Punkten: höchstens " + std::to_string(MaxGridPoints)
            + " erlaubt");
    }
    // The levels grow with the target and fall with the limit: the corners decide.
    for (const std::int32_t target : {options.targets.first, options.targets.At(options.targets.Count() - 1)}) {
        for (const std::int32_t limit : {options.limits.first, options.limits.At(options.limits.Count() - 1)}) {
            LevelsOf({options.start, target, limit});
        }
    }
    double work = 0;
    for (const std::int64_t d : Distances(options)) {
        work += BandWork(d, options.maxCoups);
    }
    if (work > MaxExactWork) {
        throw ExactError("Das Raster würde Minuten rechnen: weniger Punkte, kleinere Werte oder kleinere Coup-Grenze");
    }
}

std::vector<SweepPoint> Sweep(const SweepOptions& options, unsigned threads)
{
    CheckSweep(options);
    const std::vector<std::int64_t> distances = Distances(options);
    std::vector<BandFigures> figures(distances.size());
    // Largest distances first, so the threads finish together.
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        while (true) {
            const std::size_t i = next.fetch_add(1, std::memory_order_relaxed);
            if (i >= distances.size()) {
                return;
            }
            const std::size_t index = distances.size() - 1 - i;
            figures[index] = SolveBand(distances[index], options.wheel, options.maxCoups);
        }
    };
    if (threads == 0) {
        threads = std::max(1U, std::thread::hardware_concurrency());
    }
    threads = static_cast<unsigned>(std::min<std::size_t>(threads, std::max<std::size_t>(distances.size(), 1)));
    std::vector<std::thread> workers;
    for (unsigned t = 1; t < threads; ++t) {
        workers.emplace_back(work);
    }
    work();
    for (auto& worker : workers) {
        worker.join();
    }

    const bool noCoup = options.maxCoups && *options.maxCoups <= 0;
    std::vector<SweepPoint> points;
    points.reserve(static_cast<std::size_t>(options.targets.Count() * options.limits.Count()));
    for (std::int64_t t = 0; t < options.targets.Count(); ++t) {
        for (std::int64_t l = 0; l < options.limits.Count(); ++l) {
            SweepPoint p;
            p.target = options.targets.At(t);
            p.limit = options.limits.At(l);
            const Levels levels = LevelsOf({options.start, p.target, p.limit});
            if (noCoup) {
                p.capChance = 1;
            } else if (options.start > levels.target) {
                p.targetChance = 1;
                p.expectedCoups = 1;
            } else if (options.start < levels.loss) {
                p.limitChance = 1;
                p.expectedCoups = 1;
            } else {
                const std::int64_t d = levels.target - levels.loss;
                const auto at = std::lower_bound(distances.begin(), distances.end(), d) - distances.begin();
                const BandFigures& f = figures[static_cast<std::size_t>(at)];
                const auto x = static_cast<std::size_t>(options.start - levels.loss);
                p.targetChance = f.target[x];
                p.limitChance = f.limit[x];
                p.capChance = options.maxCoups ? std::max(0.0, 1 - f.target[x] - f.limit[x]) : 0.0;
                p.expectedResult = f.finalOffset[x] - static_cast<double>(options.start - levels.loss);
                p.expectedCoups = f.coups[x];
                p.expectedBettingCoups = f.bettingCoups[x];
            }
            points.push_back(p);
        }
    }
    return points;
}

} // namespace sim
