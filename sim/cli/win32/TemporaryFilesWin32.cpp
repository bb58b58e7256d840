// Windows: the console's control events that end the program remove its temporary
// files first. A write to a closed pipe or past a quota fails without a signal.
#include "TemporaryFiles.h"

#include <windows.h>

namespace simcli {

namespace {

void Delete(const char* path)
{
    DeleteFileA(path);
}

// Runs on a thread of its own when the console is interrupted or closed, or the session
// ends. The files were opened shared for deletion: each goes once its last handle is
// closed, as the program ends.
BOOL WINAPI RemoveAndEnd(DWORD event)
{
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT || event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT
        || event == CTRL_SHUTDOWN_EVENT) {
        ForEachTemporaryFile(Delete);
    }
    return FALSE; // the next handler, in the end the system's, ends the program
}

} // namespace

void RemoveTemporaryFilesOnSignals()
{
    SetConsoleCtrlHandler(RemoveAndEnd, TRUE);
}

// The handler runs on a thread of its own and sees a file once it is registered: there
// is nothing to hold back.
void WithSignalsDeferred(const std::function<void()>& work)
{
    work();
}

} // namespace simcli
