// The program's one font face, embedded so that every machine lays the windows out alike.
#pragma once

#include <QFont>

// Gives the font system a configuration of the font folders only, unless the user has
// named one of their own (FONTCONFIG_FILE or FONTCONFIG_PATH). Takes effect only before
// the first text is measured or drawn; later calls do nothing.
void UseLeanFontConfiguration();

// Registers the embedded font; call once after the application object exists.
void LoadProgramFonts();

// The windows' font: 8 point (11 pixels at 96 dpi) unless a height in pixels is given.
QFont ProgramFont(int pixelHeight = 0, bool bold = false);
