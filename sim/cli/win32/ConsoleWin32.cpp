// Before main runs: the console shows the program's output as UTF-8 (umlauts, „quotes“),
// and standard output and standard error are binary, so that reports, JSON and traces
// have the same bytes as on Linux (no "\r" added before each "\n").
#include <windows.h>

#include <cstdio>
#include <fcntl.h>
#include <io.h>

namespace {

bool UseUtf8Console() noexcept
{
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    return SetConsoleOutputCP(CP_UTF8) != FALSE;
}

[[maybe_unused]] const bool utf8Console = UseUtf8Console();

} // namespace
