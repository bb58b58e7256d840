// A picture of the window saved as kolvarin-sim saves its charts: PNG, or SVG where
// this build draws SVG, into a temporary file beside the target that is renamed into
// place when complete; a target that names an input is refused, the old file kept on
// any failure.
#pragma once

#include "ChartView.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace chancen {

// The file's format from its name, or none for a name this build does not draw.
std::optional<simcli::ChartFormat> PictureFormat(const QString& path);

// Draws `picture` on paper and writes it to `path`. Throws std::runtime_error with the
// German reason (the target's name first), simcli::OutputRefused among them.
void SavePicture(const ChartPainter& picture, const QString& title, const QString& path,
    const std::vector<std::string>& inputs);

} // namespace chancen
