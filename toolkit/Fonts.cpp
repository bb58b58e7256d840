#include "Fonts.h"

#include "EmbeddedFonts.h"

namespace {

constexpr int WindowFontHeight = 11;

// The face's pixel size for a designed font: the size whose text comes closest to the widths
// the layout was designed with, on a line no taller than the designed one (13 pixels for the
// window font, 16 for the notices' font). The face's bold runs narrower than its regular, so
// it takes a larger size. Measured with bench/fontfit.
int FacePixels(int designedHeight, bool bold)
{
    if (designedHeight == WindowFontHeight) {
        return bold ? 11 : 10;
    }
    if (designedHeight == 13 && bold) {
        return 14;
    }
    return designedHeight;
}

} // namespace

void LoadProgramFonts()
{
    LoadEmbeddedFonts();
}

QFont ProgramFont(int designedHeight, bool bold)
{
    QFont font(EmbeddedFontFamily());
    font.setPixelSize(FacePixels(designedHeight > 0 ? designedHeight : WindowFontHeight, bold));
    font.setBold(bold);
    // Full hinting keeps the glyphs on the pixel grid, and the widths the layout was designed for.
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}
