// Windows sends a program with windows no termination signals: the requests to end it
// come as window messages instead. The task-list entry's close command and taskkill's
// WM_CLOSE act as the main window's close box; the end of the session is the quit request
// whatever window is open.
#include "TerminationSignals.h"

void QuitOnTerminationSignals() { }
