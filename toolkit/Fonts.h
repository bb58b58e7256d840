// The program's one font face, embedded so that every machine lays the windows out alike.
#pragma once

#include <QFont>

// Registers the embedded font; call once after the application object exists.
void LoadProgramFonts();

// The windows' font: 8 point (11 pixels at 96 dpi) unless a height in pixels is given.
QFont ProgramFont(int pixelHeight = 0, bool bold = false);
