// Temporary output files removed when a signal ends the program (Ctrl+C, SIGTERM, a
// closed terminal; on Windows Ctrl+C, Ctrl+Break, a closed console, the end of the
// session): the finished target is renamed into place, an interrupted one must not
// stay behind as ".name.XXXXXX.ext".
#pragma once

#include <string>

#ifndef _WIN32
#include <csignal>
#endif

namespace simcli {

// Installs the handlers of SIGINT, SIGTERM and SIGHUP (on Windows the console's control
// handler): they remove the registered files and end the program as the signal would have.
void RemoveTemporaryFilesOnSignals();

// Holds these signals back while it lives, so that a file created under it is
// registered before a signal can end the program.
class DeferSignals {
public:
    DeferSignals();
    ~DeferSignals(); // NOLINT(performance-trivially-destructible): restores the mask, outside Windows
    DeferSignals(const DeferSignals&) = delete;
    DeferSignals& operator=(const DeferSignals&) = delete;
    DeferSignals(DeferSignals&&) = delete;
    DeferSignals& operator=(DeferSignals&&) = delete;

private:
#ifndef _WIN32
    sigset_t saved_{}; // the thread's signal mask before
#endif
};

// Registers a file to remove on a signal; the number returned unregisters it (-1
// when the fixed table is full or the path too long: the file is then not removed).
int RegisterTemporaryFile(const std::string& path) noexcept;
void UnregisterTemporaryFile(int slot) noexcept;

} // namespace simcli
