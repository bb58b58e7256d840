#include "Fonts.h"

#include <QByteArray>
#include <QFontDatabase>
#include <QResource>
#include <QtGlobal>

#include <fontconfig/fontconfig.h>

namespace {

constexpr int WindowFontPixels = 11;
const char* const FontFamily = "DejaVu Sans Condensed";

// The folders fontconfig searches on the common distributions, with their caches, and
// the user's own configuration. The system's rule files are left out: the windows draw
// in the embedded face with hinting of their own, and the other fonts serve only for
// characters that face lacks. Parsing those rules and fontconfig's catalogue of optional
// ones took a third of the start-up. The system's copies of the embedded faces are
// left out too, so that the windows always draw with the embedded copy.
constexpr char LeanConfiguration[] = R"(<?xml version="1.0"?>
<fontconfig>
  <dir>/usr/share/fonts</dir>
  <dir>/usr/local/share/fonts</dir>
  <dir prefix="xdg">fonts</dir>
  <dir>~/.fonts</dir>
  <cachedir>/var/cache/fontconfig</cachedir>
  <cachedir prefix="xdg">fontconfig</cachedir>
  <selectfont>
    <rejectfont>
      <glob>*/DejaVuSansCondensed.ttf</glob>
      <glob>*/DejaVuSansCondensed-Bold.ttf</glob>
    </rejectfont>
  </selectfont>
  <include ignore_missing="yes" prefix="xdg">fontconfig/fonts.conf</include>
</fontconfig>
)";

bool HasFonts(FcConfig* config)
{
    const FcFontSet* fonts = FcConfigGetFonts(config, FcSetSystem);
    return fonts != nullptr && fonts->nfont > 0;
}

} // namespace

void UseLeanFontConfiguration()
{
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    if (qEnvironmentVariableIsSet("FONTCONFIG_FILE") || qEnvironmentVariableIsSet("FONTCONFIG_PATH")) {
        return;
    }
    FcConfig* config = FcConfigCreate();
    if (config == nullptr) {
        return;
    }
    // On a failure, or where the fonts live elsewhere (no font found in these folders),
    // fontconfig reads the system's configuration as usual. The current configuration
    // keeps its reference for the rest of the run.
    const bool usable
        = FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(LeanConfiguration), FcTrue) == FcTrue
        && FcConfigBuildFonts(config) == FcTrue && HasFonts(config);
    if (!usable || FcConfigSetCurrent(config) == FcFalse) {
        FcConfigDestroy(config);
    }
}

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
