#include "EmbeddedFonts.h"

#include <QByteArray>
#include <QFontDatabase>
#include <QResource>
#include <QtGlobal>

// The resource lives in a static library: registered explicitly, so the linker keeps it.
static void RegisterFontResource()
{
    Q_INIT_RESOURCE(embedded_fonts);
}

void LoadEmbeddedFonts()
{
    RegisterFontResource();
    // The fonts are stored uncompressed, so they are used in place, without a copy.
    for (const char* path : {":/fonts/Go-Regular.ttf", ":/fonts/Go-Bold.ttf"}) {
        const QResource font(QString::fromLatin1(path));
        QFontDatabase::addApplicationFontFromData(font.compressionAlgorithm() == QResource::NoCompression
                ? QByteArray::fromRawData(
                    reinterpret_cast<const char*>(font.data()), static_cast<qsizetype>(font.size()))
                : font.uncompressedData());
    }
}

QString EmbeddedFontFamily()
{
    return QStringLiteral("Go");
}
