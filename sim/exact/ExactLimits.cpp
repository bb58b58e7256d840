/*
 * Turns the cost bounds into refusals: each function ends in an ExactError whose German text says
 * what to make smaller, except that CheckMemory returns quietly while the bytes fit. Both memory
 * refusals build their figures through Need, so need and bound appear in the same form.
 */
#include "exact/ExactLimits.h"

#include "exact/ExactChain.h"

#include "base/GermanNumbers.h"

#include <cmath>

namespace sim {

namespace {

// Bytes in GiB with one decimal, rounded up ("37,3 GiB"), without the C library's locale.
std::string GibText(double bytes)
{
    // Rounding up keeps a refused need from reading like the bound: one byte above 2 GiB gives 21
    // tenths, shown as 2,1 GiB against 2,0 GiB.
    const auto tenths = static_cast<std::int64_t>(std::ceil(bytes / (1024.0 * 1024 * 1024) * 10));
    return GroupedInteger(tenths / 10) + "," + std::to_string(tenths % 10) + " GiB";
}

std::string Need(double bytes)
{
    return GibText(bytes) + " Speicher (höchstens " + GibText(MaxExactBytes) + ")";
}

} // namespace

void RefuseGridMemory(double bytes, bool fewerThreadsFit)
{
    throw ExactError("Das Raster bräuchte " + Need(bytes)
        + (fewerThreadsFit ? ": weniger Punkte, kleinere Werte oder weniger Threads"
                           : ": weniger Punkte oder kleinere Werte"));
}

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
    if (grid) {
        RefuseGridMemory(bytes, true);
    }
    throw ExactError(
        "Die exakte Rechnung bräuchte " + Need(bytes) + ": Gewinnvorgabe, Verlust oder Coup-Grenze kleiner wählen");
}

} // namespace sim
