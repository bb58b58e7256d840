#include "PictureFile.h"

#include "EmbeddedFonts.h"
#include "OutputFile.h"
#include "SvgCharts.h"

#include <cerrno>
#include <cstdio>
#include <stdexcept>

namespace chancen {

namespace {

// The size of a saved picture, as kolvarin-sim's single charts.
constexpr QSize PictureSize(900, 560);

} // namespace

std::optional<simcli::ChartFormat> PictureFormat(const QString& path)
{
    if (path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) {
        return simcli::ChartFormat::Png;
    }
    if (simcli::SvgCharts() && path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        return simcli::ChartFormat::Svg;
    }
    return std::nullopt;
}

void SavePicture(
    const ChartPainter& picture, const QString& title, const QString& path, const std::vector<std::string>& inputs)
{
    const std::string target = path.toStdString();
    simcli::OutputFile file(target, inputs);
    const auto format = PictureFormat(path);
    if (!format) {
        throw std::runtime_error(target
            + (simcli::SvgCharts() ? ": der Dateiname muss auf .png oder .svg enden"
                                   : ": der Dateiname muss auf .png enden"));
    }
    // The face saved pictures are drawn in, as kolvarin-sim's charts (the window draws in
    // its own font): registered with the first picture, so that the start does not wait.
    static const bool facesRegistered = (LoadEmbeddedFonts(), true);
    static_cast<void>(facesRegistered);
    const std::string bytes = simcli::DrawPicture(*format, PictureSize, title,
        [&](QPainter& painter) { picture(painter, QRectF(QPointF(0, 0), QSizeF(PictureSize))); });
    if (std::fwrite(bytes.data(), 1, bytes.size(), file.Stream()) != bytes.size()) {
        throw std::runtime_error(simcli::WriteFailure(target, errno));
    }
    file.Commit();
}

} // namespace chancen
