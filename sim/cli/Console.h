// Text for standard output and standard error. The program's text is UTF-8 everywhere;
// only a Windows console needs it otherwise.
#pragma once

#include <cstdio>
#include <string_view>

namespace simcli {

// Writes UTF-8 text to `stream` (standard output or standard error): unchanged to a file
// or a pipe, so that reports, JSON and traces have the same bytes on every system; to a
// Windows console as UTF-16, which shows every character whatever the console's code
// page. Returns false when not all of it was written.
bool WriteText(std::FILE* stream, std::string_view text);

// The width in columns of the terminal (on Windows the console window) standard error
// shows on; else the COLUMNS variable; 0 when neither tells.
int ErrorTerminalColumns();

} // namespace simcli
