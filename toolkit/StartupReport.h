// Qt's messages while the toolkit connects to the display: held back, and when the
// start fails, said in one line before the program exits with a failure status (debug
// output the user turned on goes before it, as it is).
#pragma once

// From just before the QApplication is created…
void BeginStartupReport();
// …until it exists: the messages held back so far go on, unchanged, to the handler that
// was in place before, and so do later ones.
void EndStartupReport();
