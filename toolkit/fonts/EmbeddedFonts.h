// The Go face (regular and bold), embedded in the program as a Qt resource, so that text
// looks the same on every machine. Needs Qt GUI only: the windows and kolvarin-sim's
// charts both use it.
#pragma once

#include <QString>

// Registers the embedded faces with the application's font database; call once after
// the application object exists.
void LoadEmbeddedFonts();

// The family name the embedded faces are registered under.
QString EmbeddedFontFamily();
