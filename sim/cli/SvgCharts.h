// Whether this build draws SVG charts beside PNG: not on Windows, whose Qt has no
// Qt Svg. One file per platform answers.
#pragma once

namespace simcli {

bool SvgCharts() noexcept;

} // namespace simcli
