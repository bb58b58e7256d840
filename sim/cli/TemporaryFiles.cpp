#include "TemporaryFiles.h"

#include <array>
#include <atomic>
#include <cstring>

namespace simcli {

namespace {

// A fixed table, so that the signal handler reads it without allocating or locking:
// a slot's path is written before the slot is marked used and read only while it is.
constexpr std::size_t Slots = 8;
constexpr std::size_t LongestPath = 4096;

struct Slot {
    std::atomic<bool> used{false};
    std::array<char, LongestPath> path{};
};

std::array<Slot, Slots> slots;
std::atomic_flag taking = ATOMIC_FLAG_INIT; // registrations come from one thread at a time

} // namespace

int RegisterTemporaryFile(const std::string& path) noexcept
{
    if (path.size() >= LongestPath) {
        return -1;
    }
    while (taking.test_and_set(std::memory_order_acquire)) { }
    int found = -1;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (!slots[i].used.load()) {
            std::memcpy(slots[i].path.data(), path.c_str(), path.size() + 1);
            slots[i].used.store(true);
            found = static_cast<int>(i);
            break;
        }
    }
    taking.clear(std::memory_order_release);
    return found;
}

void UnregisterTemporaryFile(int slot) noexcept
{
    if (slot >= 0) {
        slots[static_cast<std::size_t>(slot)].used.store(false);
    }
}

void ForEachTemporaryFile(void (*remove)(const char* path)) noexcept
{
    for (Slot& slot : slots) {
        if (slot.used.load()) {
            remove(slot.path.data());
        }
    }
}

} // namespace simcli
