// Runs a program in a console window of its own, as a user's command prompt would, and
// prints what the console shows afterwards, for the tests under Wine.
//
//   console-runner CODEPAGE PROGRAM [ARGUMENT]...
//
// The console's output code page is set to CODEPAGE first (850 is a German console's,
// 65001 the one "chcp 65001" sets). Prints "status=<exit status> codepage=<the code page
// after the program>", then the console's lines as UTF-8, without trailing blanks.
#include "Utf8.h"

#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <string>

namespace {

std::wstring Quoted(const std::wstring& argument)
{
    return argument.find_first_of(L" \t") == std::wstring::npos ? argument : L"\"" + argument + L"\"";
}

HANDLE OpenConsole(const wchar_t* name)
{
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    return CreateFileW(
        name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, OPEN_EXISTING, 0, nullptr);
}

} // namespace

int main()
{
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr || count < 3) {
        std::fprintf(stderr, "usage: console-runner CODEPAGE PROGRAM [ARGUMENT]...\n");
        return 2;
    }
    std::wstring commandLine;
    for (int index = 2; index < count; ++index) {
        commandLine += (commandLine.empty() ? L"" : L" ") + Quoted(arguments[index]);
    }

    // A new console; this program's own output still goes where it was sent.
    FreeConsole();
    if (AllocConsole() == FALSE) {
        std::fprintf(stderr, "console-runner: no console (%lu)\n", GetLastError());
        return 2;
    }
    const HANDLE output = OpenConsole(L"CONOUT$");
    const HANDLE input = OpenConsole(L"CONIN$");
    SetConsoleOutputCP(static_cast<UINT>(_wtoi(arguments[1])));
    // Wide and tall enough that no line wraps and nothing scrolls away.
    SetConsoleScreenBufferSize(output, COORD{300, 2000});

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = output;
    startup.hStdError = output;
    PROCESS_INFORMATION process{};
    if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)
        == FALSE) {
        std::fprintf(stderr, "console-runner: cannot start the program (%lu)\n", GetLastError());
        return 2;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    std::printf("status=%lu codepage=%u\n", status, GetConsoleOutputCP());

    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(output, &info);
    std::string lines;
    for (SHORT row = 0; row <= info.dwCursorPosition.Y; ++row) {
        std::wstring line(static_cast<std::size_t>(info.dwSize.X), L' ');
        DWORD read = 0;
        ReadConsoleOutputCharacterW(output, line.data(), static_cast<DWORD>(line.size()), COORD{0, row}, &read);
        line.resize(read);
        line.erase(line.find_last_not_of(L' ') + 1);
        lines += Utf8(line) + "\n";
    }
    while (lines.size() >= 2 && lines.compare(lines.size() - 2, 2, "\n\n") == 0) {
        lines.pop_back();
    }
    std::fwrite(lines.data(), 1, lines.size(), stdout);
    return 0;
}
