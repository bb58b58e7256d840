// Windows sends a program with windows no termination signals: the requests to end it
// come as window messages instead (the task-list entry's close command, taskkill's WM_CLOSE,
// the end of the session), which the application window and the main window take as the
// quit request.
#include "TerminationSignals.h"

void QuitOnTerminationSignals() { }
