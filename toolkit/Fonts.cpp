#include "Fonts.h"

#include <QByteArray>
#include <QFontDatabase>
#include <QResource>
#include <QtGlobal>

namespace {

constexpr int WindowFontPixels = 11;
const char* const FontFamily = "DejaVu Sans Condensed";

} // namespace

void LoadProgramFonts()
{
    // The fonts are stored uncompressed, so they are used in place, without a copy.
    for (const char* path : {":/fonts/DejaVuSansCondensed.ttf", ":/fonts/DejaVuSansCondensed-Bold.ttf"}) {
        const QResource font(QString::fromLatin1(path));
        QFontDatabase::addApplicationFontFromData(font.compressionAlgorithm() == QResource::NoCompression
                ? QByteArray::fromRawData(
                    reinterpret_cast<const char*>(font.data()), static_cast<qsizetype>(font.size()))
                : font.uncompressedData());
    }
}

QFont ProgramFont(int pixelHeight, bool bold)
{
    QFont font(QString::fromLatin1(FontFamily));
    font.setPixelSize(pixelHeight > 0 ? pixelHeight : WindowFontPixels);
    font.setBold(bold);
    // Full hinting keeps the glyphs on the pixel grid the layout was designed for.
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}
