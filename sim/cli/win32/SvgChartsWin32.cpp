#include "SvgCharts.h"

namespace simcli {

// The Windows build's Qt is built without Qt Svg.
bool SvgCharts() noexcept
{
    return false;
}

} // namespace simcli
