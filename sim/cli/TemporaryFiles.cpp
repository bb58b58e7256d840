#include "TemporaryFiles.h"

#include <array>
#include <atomic>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <pthread.h>
#include <unistd.h>
#endif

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

#ifndef _WIN32
constexpr std::array<int, 3> CleanedSignals{SIGINT, SIGTERM, SIGHUP};

extern "C" void RemoveAndEnd(int signal)
{
    for (Slot& slot : slots) {
        if (slot.used.load()) {
            ::unlink(slot.path.data());
        }
    }
    // The default action, so that the caller sees the program ended by the signal.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}
#else
// Runs on a thread of its own when the console is interrupted or closed, or the session
// ends. The files were opened shared for deletion: each goes once its last handle is
// closed, as the program ends.
BOOL WINAPI RemoveAndEnd(DWORD event)
{
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT || event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT
        || event == CTRL_SHUTDOWN_EVENT) {
        for (Slot& slot : slots) {
            if (slot.used.load()) {
                DeleteFileA(slot.path.data());
            }
        }
    }
    return FALSE; // the next handler, in the end the system's, ends the program
}
#endif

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

#ifndef _WIN32

void RemoveTemporaryFilesOnSignals()
{
    struct sigaction action { };
    action.sa_handler = RemoveAndEnd;
    sigemptyset(&action.sa_mask);
    for (const int signal : CleanedSignals) {
        sigaddset(&action.sa_mask, signal);
    }
    for (const int signal : CleanedSignals) {
        // A signal ignored by the caller (nohup) stays ignored.
        struct sigaction previous { };
        if (::sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler != SIG_IGN) {
            ::sigaction(signal, &action, nullptr);
        }
    }
}

DeferSignals::DeferSignals()
{
    sigset_t deferred;
    sigemptyset(&deferred);
    for (const int signal : CleanedSignals) {
        sigaddset(&deferred, signal);
    }
    ::pthread_sigmask(SIG_BLOCK, &deferred, &saved_);
}

DeferSignals::~DeferSignals()
{
    ::pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
}

#else

void RemoveTemporaryFilesOnSignals()
{
    SetConsoleCtrlHandler(RemoveAndEnd, TRUE);
}

DeferSignals::DeferSignals() = default;
DeferSignals::~DeferSignals() = default;

#endif

} // namespace simcli
