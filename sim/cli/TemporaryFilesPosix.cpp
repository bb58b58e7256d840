// The signals that end the program remove its temporary files first; the ones that
// would end it in the middle of a write are ignored, so that the write fails.
#include "TemporaryFiles.h"

#include <array>
#include <csignal>
#include <pthread.h>
#include <unistd.h>

namespace simcli {

namespace {

constexpr std::array<int, 4> CleanedSignals{SIGINT, SIGQUIT, SIGTERM, SIGHUP};

// A closed pipe and a file beyond the size limit: the write returns EPIPE or EFBIG.
constexpr std::array<int, 2> FailingWrites{SIGPIPE, SIGXFSZ};

void Unlink(const char* path)
{
    ::unlink(path);
}

extern "C" void RemoveAndEnd(int signal)
{
    ForEachTemporaryFile(Unlink);
    // The default action, so that the caller sees the program ended by the signal.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

sigset_t Cleaned()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : CleanedSignals) {
        sigaddset(&set, signal);
    }
    return set;
}

// Restores the thread's signal mask, also when the work throws.
class RestoreMask {
public:
    explicit RestoreMask(const sigset_t& saved) noexcept
        : saved_(saved)
    {
    }
    ~RestoreMask() { ::pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }
    RestoreMask(const RestoreMask&) = delete;
    RestoreMask& operator=(const RestoreMask&) = delete;
    RestoreMask(RestoreMask&&) = delete;
    RestoreMask& operator=(RestoreMask&&) = delete;

private:
    sigset_t saved_;
};

} // namespace

void RemoveTemporaryFilesOnSignals()
{
    struct sigaction action { };
    action.sa_handler = RemoveAndEnd;
    // Nothing interrupts the removal: the signal that ends the program is the one that
    // came first.
    sigfillset(&action.sa_mask);
    for (const int signal : CleanedSignals) {
        // A signal ignored by the caller (nohup, trap '' HUP) stays ignored.
        struct sigaction previous { };
        if (::sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler != SIG_IGN) {
            ::sigaction(signal, &action, nullptr);
        }
    }
    for (const int signal : FailingWrites) {
        std::signal(signal, SIG_IGN);
    }
}

void WithSignalsDeferred(const std::function<void()>& work)
{
    const sigset_t deferred = Cleaned();
    sigset_t saved;
    ::pthread_sigmask(SIG_BLOCK, &deferred, &saved);
    const RestoreMask restore(saved);
    work();
}

} // namespace simcli
