// The colour of each way a game can end, the same in every chart.
#pragma once

#include "play/StopReason.h"

#include <QColor>

namespace simcli {

inline QColor StopColour(sim::StopReason reason)
{
    switch (reason) {
    case sim::StopReason::Target:
        return {0x2e, 0x7d, 0x32}; // green
    case sim::StopReason::Limit:
        return {0xc6, 0x28, 0x28}; // red
    case sim::StopReason::Cap:
        return {0x75, 0x75, 0x75}; // grey
    case sim::StopReason::End:
        break;
    }
    return {0x15, 0x65, 0xc0}; // blue
}

} // namespace simcli
