#include "exact/ExactLimits.h"

#include "exact/ExactChain.h"

#include <cmath>

namespace sim {

namespace {

// Bytes in GiB with one decimal, rounded up ("37,3 GiB"), without the C library's locale.
std::string GibText(double bytes)
{
    const auto tenths = static_cast<std::int64_t>(std::ceil(bytes / (1024.0 * 1024 * 1024) * 10));
    return std::to_string(tenths / 10) + "," + std::to_string(tenths % 10) + " GiB";
}

} // namespace

void RefuseTime(bool grid)
{
    if (grid) {
        throw ExactError("Das Raster würde Minuten rechnen: weniger Punkte, kleinere Werte oder kleinere Coup-Grenze");
    }
    throw ExactError(
        "Die exakte Rechnung würde Minuten dauern: Gewinnvorgabe, Verlust oder Coup-Grenze kleiner wählen");
}

void CheckMemory(double bytes, bool grid)
{
    if (bytes <= MaxExactBytes) {
        return;
    }
    const std::string need = GibText(bytes) + " Speicher (höchstens " + GibText(MaxExactBytes) + ")";
    if (grid) {
        throw ExactError("Das Raster bräuchte " + need + ": weniger Punkte, kleinere Werte oder weniger Threads");
    }
    throw ExactError(
        "Die exakte Rechnung bräuchte " + need + ": Gewinnvorgabe, Verlust oder Coup-Grenze kleiner wählen");
}

} // namespace sim
