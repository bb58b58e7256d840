// A shutdown or a closed terminal reaches the program as SIGTERM or SIGHUP: both become
// the quit request, taken up by the event loop like a close of the main window. (The X
// session manager's end of the session comes as Qt's application-wide quit instead.)
#pragma once

void QuitOnTerminationSignals();
