// What a sweep is admitted by against what it allocates: the estimate CheckSweep
// compares with its bound must not fall below the heap a sweep really holds at its
// peak, nor lie far above it. This executable replaces the global allocation
// functions with ones that keep the bytes in use and their peak.
#include "exact/Sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

// Each block carries its size in front, so that every delete can count it off.
constexpr std::size_t Header = alignof(std::max_align_t);
std::atomic<std::size_t> inUse{0};
std::atomic<std::size_t> peak{0};

void* Allocate(std::size_t size)
{
    auto* block = static_cast<unsigned char*>(std::malloc(size + Header));
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    *reinterpret_cast<std::size_t*>(block) = size;
    const std::size_t now = inUse.fetch_add(size) + size;
    std::size_t seen = peak.load();
    while (now > seen && !peak.compare_exchange_weak(seen, now)) { }
    return block + Header;
}

void Release(void* p) noexcept
{
    if (p != nullptr) {
        auto* block = static_cast<unsigned char*>(p) - Header;
        inUse.fetch_sub(*reinterpret_cast<std::size_t*>(block));
        std::free(block);
    }
}

} // namespace

void* operator new(std::size_t size)
{
    return Allocate(size);
}

void* operator new[](std::size_t size)
{
    return Allocate(size);
}

void operator delete(void* p) noexcept
{
    Release(p);
}

void operator delete[](void* p) noexcept
{
    Release(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    Release(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    Release(p);
}

namespace {

// The most heap the sweep held at once beyond what was in use before it.
double PeakOfSweep(const sim::SweepOptions& options)
{
    const std::size_t before = inUse.load();
    peak.store(before);
    const auto points = sim::Sweep(options, 1);
    EXPECT_EQ(static_cast<std::int64_t>(points.size()), options.targets.Count() * options.limits.Count());
    return static_cast<double>(peak.load() - before);
}

TEST(SweepMemory, TheCounterSeesAllocations)
{
    const std::size_t before = inUse.load();
    auto* block = new double[1000];
    EXPECT_EQ(inUse.load(), before + 1000 * sizeof(double));
    delete[] block;
    EXPECT_EQ(inUse.load(), before);
}

TEST(SweepMemory, EstimateCoversThePeakAndLiesNearIt)
{
    struct Case {
        const char* name = nullptr;
        sim::GridRange targets;
        sim::GridRange limits;
        std::optional<std::int32_t> cap;
    };
    const Case cases[] = {
        {"one large distance", {150000, 150000, 1}, {150000, 150000, 1}, std::nullopt},
        {"many distances", {20, 2000, 20}, {30, 3000, 30}, std::nullopt},
        {"many points, few distances", {1, 300, 1}, {1, 300, 1}, std::nullopt},
        {"capped", {40000, 40000, 1}, {40000, 40000, 1}, 20},
        {"capped, many distances", {100, 1000, 100}, {100, 1000, 50}, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::SweepOptions options;
        options.targets = c.targets;
        options.limits = c.limits;
        options.maxCoups = c.cap;
        const double estimate = sim::SweepMemory(options, 1);
        const double used = PeakOfSweep(options);
        EXPECT_GE(estimate, used);
        EXPECT_LE(estimate, 2 * used + 1e6);
    }
}

} // namespace
