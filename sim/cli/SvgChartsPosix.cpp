#include "SvgCharts.h"

namespace simcli {

bool SvgCharts() noexcept
{
    return true;
}

} // namespace simcli
