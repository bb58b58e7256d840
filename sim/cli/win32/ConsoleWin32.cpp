// Windows: standard output and standard error are binary, so that reports, JSON and
// traces have the same bytes as on Linux (no "\r" added before each "\n"). A console
// gets the text as UTF-16 through WriteConsoleW: bytes written to it are decoded with
// the console's code page, which shows umlauts as two wrong characters unless it is
// 65001, and even then not on every console. The console's code page is left as the
// user set it.
#include "Console.h"
#include "Utf16.h"

#include <windows.h>

#include <algorithm>
#include <fcntl.h>
#include <io.h>
#include <string>

namespace simcli {

namespace {

bool UseBinaryStreams() noexcept
{
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    return true;
}

[[maybe_unused]] const bool binaryStreams = UseBinaryStreams();

// The console behind a stream, or nothing when the stream goes to a file or a pipe.
HANDLE ConsoleOf(std::FILE* stream)
{
    // The C runtime hands the system's handle over as an integer.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != FALSE ? handle : nullptr;
}

// UTF-8 as UTF-16; what is not UTF-8 becomes U+FFFD.
bool WriteToConsole(HANDLE console, std::wstring_view text)
{
    // Older consoles refuse very long writes: pieces of at most 8192 characters, never
    // between the two halves of a surrogate pair.
    constexpr std::size_t Piece = 8192;
    while (!text.empty()) {
        std::size_t size = std::min(text.size(), Piece);
        if (size < text.size() && size > 1 && IS_HIGH_SURROGATE(text[size - 1])) {
            --size;
        }
        DWORD written = 0;
        if (WriteConsoleW(console, text.data(), static_cast<DWORD>(size), &written, nullptr) == FALSE || written == 0) {
            return false;
        }
        text.remove_prefix(written);
    }
    return true;
}

} // namespace

bool WriteText(std::FILE* stream, std::string_view text)
{
    const HANDLE console = ConsoleOf(stream);
    if (console == nullptr) {
        return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
    }
    // What was written to the stream before comes first.
    return std::fflush(stream) == 0 && WriteToConsole(console, Utf16(text));
}

int ErrorTerminalColumns()
{
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (GetConsoleScreenBufferInfo(GetStdHandle(STD_ERROR_HANDLE), &info) != FALSE) {
        return info.srWindow.Right - info.srWindow.Left + 1;
    }
    return 0;
}

} // namespace simcli
