// The program's one font face, embedded so that every machine lays the windows out alike.
#pragma once

#include <QFont>

// Registers the embedded font; call once after the application object exists.
void LoadProgramFonts();

// The windows' font for a designed character height in pixels at 96 dpi (0: the window
// font's 11 pixels, 8 points), regular or bold.
QFont ProgramFont(int designedHeight = 0, bool bold = false);
