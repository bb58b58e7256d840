// Build step: makes a program's icons for the desktop's hicolor theme from its one pixel
// icon (XPM, from the toolkit's resources): PNGs of every size launchers and software
// centres ask for, and a scalable SVG that draws each pixel as a square.
// Usage: icon_theme INPUT.xpm OUTPUT_DIR NAME
// writes OUTPUT_DIR/hicolor/<N>x<N>/apps/NAME.png and OUTPUT_DIR/hicolor/scalable/apps/NAME.svg.
#include <QDir>
#include <QImage>
#include <QMap>
#include <QSaveFile>
#include <QString>

#include <cstdio>
#include <numeric>

namespace {

constexpr int Sizes[] = {16, 24, 32, 48, 64, 128, 256};

// Each pixel of the source covers an equal square of the result: the source is enlarged
// without smoothing to a common multiple of every size, then reduced by averaging areas.
// Multiples of the source's size thus keep its pixels sharp; other sizes blend only
// where a pixel's edge falls inside a result pixel.
QImage Scaled(const QImage& source, int size)
{
    const int common = std::lcm(source.width(), size);
    const QImage large = source.scaled(common, common, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return large.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32);
}

// One path per colour, each a run of equal pixels in a row as one rectangle.
QByteArray Svg(const QImage& source)
{
    QMap<QRgb, QByteArray> paths;
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width();) {
            const QRgb colour = source.pixel(x, y);
            int end = x + 1;
            while (end < source.width() && source.pixel(end, y) == colour) {
                ++end;
            }
            if (qAlpha(colour) != 0) {
                paths[colour] += QStringLiteral("M%1 %2h%3v1h-%3z").arg(x).arg(y).arg(end - x).toLatin1();
            }
            x = end;
        }
    }
    QByteArray svg = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" "
                                    "viewBox=\"0 0 %1 %2\" shape-rendering=\"crispEdges\">\n")
                         .arg(source.width())
                         .arg(source.height())
                         .toLatin1();
    for (auto it = paths.cbegin(); it != paths.cend(); ++it) {
        const QRgb colour = it.key();
        svg += QStringLiteral("<path fill=\"#%1\"").arg(colour & 0xFFFFFFu, 6, 16, QLatin1Char('0')).toLatin1();
        if (qAlpha(colour) != 255) {
            svg += QStringLiteral(" fill-opacity=\"%1\"").arg(qAlpha(colour) / 255.0, 0, 'f', 3).toLatin1();
        }
        svg += " d=\"" + it.value() + "\"/>\n";
    }
    return svg + "</svg>\n";
}

// Written beside the target and renamed into place once complete.
bool Write(const QString& path, const QByteArray& contents)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size() && file.commit();
}

bool WritePng(const QString& path, const QImage& image)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && image.save(&file, "PNG") && file.commit();
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 4) {
        std::fputs("usage: icon_theme INPUT.xpm OUTPUT_DIR NAME\n", stderr);
        return 2;
    }
    const QImage source = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (source.isNull() || source.width() != source.height()) {
        std::fprintf(stderr, "icon_theme: %s is no square image\n", argv[1]);
        return 1;
    }
    const QString theme = QString::fromLocal8Bit(argv[2]) + QStringLiteral("/hicolor/");
    const QString name = QString::fromLocal8Bit(argv[3]);
    for (const int size : Sizes) {
        const QString folder = theme + QStringLiteral("%1x%1/apps/").arg(size);
        if (!QDir().mkpath(folder) || !WritePng(folder + name + QStringLiteral(".png"), Scaled(source, size))) {
            std::fprintf(stderr, "icon_theme: cannot write the %dx%d icon into %s\n", size, size, argv[2]);
            return 1;
        }
    }
    const QString scalable = theme + QStringLiteral("scalable/apps/");
    if (!QDir().mkpath(scalable)
        || !Write(scalable + name + QStringLiteral(".svg"), Svg(source.convertToFormat(QImage::Format_ARGB32)))) {
        std::fprintf(stderr, "icon_theme: cannot write the scalable icon into %s\n", argv[2]);
        return 1;
    }
    return 0;
}
