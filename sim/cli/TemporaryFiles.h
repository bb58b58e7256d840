// Temporary output files removed when a signal ends the program (Ctrl+C, Ctrl+\,
// SIGTERM, a closed terminal; on Windows Ctrl+C, Ctrl+Break, a closed console, the end
// of the session): the finished target is renamed into place, an interrupted one must
// not stay behind as ".name.XXXXXX.ext". A closed pipe and the file-size limit do not end
// the program: they fail the write, which is reported as any other failed output.
#pragma once

#include <functional>
#include <string>

namespace simcli {

// Installs the handlers of SIGINT, SIGQUIT, SIGTERM and SIGHUP (on Windows the console's
// control handler): they remove the registered files and end the program as the signal
// would have. A signal that was ignored when the program started stays ignored. SIGPIPE
// and SIGXFSZ are ignored, so that the write fails instead.
void RemoveTemporaryFilesOnSignals();

// Runs `work` with these signals held back, so that a file it creates is registered
// before a signal can end the program.
void WithSignalsDeferred(const std::function<void()>& work);

// Registers a file to remove on a signal; the number returned unregisters it (-1
// when the fixed table is full or the path too long: the file is then not removed).
int RegisterTemporaryFile(const std::string& path) noexcept;
void UnregisterTemporaryFile(int slot) noexcept;

// Calls `remove` with each registered path; safe in a signal handler (no allocation,
// no lock). For the platform's handler.
void ForEachTemporaryFile(void (*remove)(const char* path)) noexcept;

} // namespace simcli
