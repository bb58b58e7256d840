#include "exact/Sweep.h"

#include "exact/ExactBand.h"
#include "exact/ExactLimits.h"

#include "base/GermanNumbers.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <exception>
#include <mutex>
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
        throw ExactError(prefix + quoted + ": Anfang " + GroupedInteger(range.first) + " größer als Ende "
            + GroupedInteger(range.last));
    }
    if (range.step <= 0) {
        throw ExactError(prefix + quoted + ": Schritt " + GroupedInteger(range.step) + " muss größer als 0 sein");
    }
    return range;
}

namespace {

// The level distances of the grid that need a computation (crossed levels need none),
// ascending.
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
    }
    std::sort(distances.begin(), distances.end());
    distances.erase(std::unique(distances.begin(), distances.end()), distances.end());
    return distances;
}

// The product of two counts up to 2^32 in German digits (it may not fit in 64 bits).
std::string ProductText(std::uint64_t a, std::uint64_t b)
{
    constexpr std::uint64_t Billion = 1000000000;
    std::uint64_t high = (a / Billion) * b;
    std::uint64_t low = (a % Billion) * b;
    high += low / Billion;
    low %= Billion;
    if (high == 0) {
        return GroupedDigits(std::to_string(low));
    }
    const std::string digits = std::to_string(low);
    return GroupedDigits(std::to_string(high) + std::string(9 - digits.size(), '0') + digits);
}

// Bytes a sweep holds: the figures of every distance, the band solves running at
// once (the largest distances come first), and the points with their text.
double SweepBytes(const SweepOptions& options, const std::vector<std::int64_t>& distances, unsigned threads)
{
    constexpr double BytesPerPoint = sizeof(SweepPoint) + 160;
    double bytes
        = static_cast<double>(options.targets.Count()) * static_cast<double>(options.limits.Count()) * BytesPerPoint;
    for (const std::int64_t d : distances) {
        bytes += BandFiguresBytes(d);
    }
    const std::size_t running = std::min<std::size_t>(std::max(threads, 1U), distances.size());
    for (std::size_t i = 0; i < running; ++i) {
        const std::int64_t d = distances[distances.size() - 1 - i];
        bytes += BandBytes(d, options.maxCoups) - BandFiguresBytes(d);
    }
    return bytes;
}

struct Chances {
    double target = 0;
    double limit = 0;
    double cap = 0;
};

// The three chances of a point, summing to 1. The band's solve loses mass by rounding
// over a wide band (5.6e-10 at a distance of 2 000 000): without a cap the game ends
// surely, so the likelier notice is the complement of the other, which carries the
// smaller absolute error; with a cap the cap takes the rest, and two notices that
// round above 1 are scaled down to it.
Chances NoticeChances(double target, double limit, bool capped)
{
    if (!capped) {
        return target <= limit ? Chances{target, 1 - target, 0} : Chances{1 - limit, limit, 0};
    }
    const double notices = target + limit;
    if (notices > 1) {
        return {target / notices, limit / notices, 0};
    }
    return {target, limit, 1 - notices};
}

unsigned ThreadsFor(unsigned threads)
{
    return threads == 0 ? std::max(1U, std::thread::hardware_concurrency()) : threads;
}

} // namespace

void CheckSweep(const SweepOptions& options, unsigned threads)
{
    for (const GridRange* range : {&options.targets, &options.limits}) {
        if (range->Count() <= 0) {
            throw ExactError("Raster " + std::to_string(range->first) + ":" + std::to_string(range->last) + ":"
                + std::to_string(range->step) + " ist leer");
        }
    }
    // Each count is at most 2^32, so their product is compared without forming it.
    const auto targets = static_cast<std::uint64_t>(options.targets.Count());
    const auto limits = static_cast<std::uint64_t>(options.limits.Count());
    if (limits == 0 || targets > static_cast<std::uint64_t>(MaxGridPoints) / limits) {
        throw ExactError("Raster mit " + ProductText(targets, limits) + " Punkten: höchstens "
            + GroupedInteger(MaxGridPoints) + " erlaubt");
    }
    // The levels grow with the target and fall with the limit: the corners decide.
    for (const std::int32_t target : {options.targets.first, options.targets.At(options.targets.Count() - 1)}) {
        for (const std::int32_t limit : {options.limits.first, options.limits.At(options.limits.Count() - 1)}) {
            LevelsOf({options.start, target, limit});
        }
    }
    const std::vector<std::int64_t> distances = Distances(options);
    double work = 0;
    for (const std::int64_t d : distances) {
        work += BandWork(d, options.maxCoups);
    }
    if (work > MaxExactWork) {
        RefuseTime(true);
    }
    // Only the solves running at once grow with the threads: fewer threads are
    // suggested only when one thread would fit.
    const double bytes = SweepBytes(options, distances, ThreadsFor(threads));
    if (bytes > MaxExactBytes) {
        RefuseGridMemory(bytes, SweepBytes(options, distances, 1) <= MaxExactBytes);
    }
}

double SweepMemory(const SweepOptions& options, unsigned threads)
{
    return SweepBytes(options, Distances(options), ThreadsFor(threads));
}

std::vector<SweepPoint> Sweep(const SweepOptions& options, unsigned threads, WorkMeter* meter)
{
    threads = ThreadsFor(threads);
    CheckSweep(options, threads);
    const std::vector<std::int64_t> distances = Distances(options);
    std::vector<BandFigures> figures(distances.size());
    if (meter != nullptr) {
        double work = 0;
        for (const std::int64_t d : distances) {
            work += BandWork(d, options.maxCoups);
        }
        meter->Expect(work);
    }
    // Largest distances first, so the threads finish together. A failure stops the
    // handing out of distances; the first one is kept.
    std::atomic<std::size_t> next{0};
    std::mutex failureMutex;
    std::exception_ptr failure;
    auto work = [&] {
        while (true) {
            const std::size_t i = next.fetch_add(1, std::memory_order_relaxed);
            if (i >= distances.size()) {
                return;
            }
            const std::size_t index = distances.size() - 1 - i;
            try {
                if (meter != nullptr) {
                    meter->Add(0); // a cancelled sweep stops between distances
                }
                figures[index] = SolveBand(distances[index], options.maxCoups, meter);
            } catch (...) {
                next.store(distances.size(), std::memory_order_relaxed);
                const std::lock_guard lock(failureMutex);
                if (!failure) {
                    failure = std::current_exception();
                }
                return;
            }
        }
    };
    threads = static_cast<unsigned>(std::min<std::size_t>(threads, std::max<std::size_t>(distances.size(), 1)));
    std::vector<std::thread> workers;
    for (unsigned t = 1; t < threads; ++t) {
        workers.emplace_back(work);
    }
    work();
    for (auto& worker : workers) {
        worker.join();
    }
    if (failure) {
        std::rethrow_exception(failure);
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
                const Chances chances = NoticeChances(f.target[x], f.limit[x], options.maxCoups.has_value());
                p.targetChance = chances.target;
                p.limitChance = chances.limit;
                p.capChance = chances.cap;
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
