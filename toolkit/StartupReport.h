// Qt's messages while the toolkit connects to the display: held back, and when the
// start fails, said in one line before the program exits with a failure status.
#pragma once

// From just before the QApplication is created…
void BeginStartupReport();
// …until it exists: the messages held back so far are dropped, later ones go to Qt's handler.
void EndStartupReport();
