#include "base/RoundScale.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace simcli {

namespace {

// The number of decimals `step` is written with (2.5 -> 1, 0.25 -> 2).
int DecimalsOf(double step)
{
    for (int decimals = 0; decimals < 9; ++decimals) {
        const double scaled = step * std::pow(10.0, decimals);
        if (std::abs(scaled - std::round(scaled)) < 1e-6 * scaled) {
            return decimals;
        }
    }
    return 9;
}

} // namespace

Scale RoundScale(double low, double high, int most, bool whole)
{
    if (!(high > low)) {
        // One value: a range around it.
        const double half = std::max(whole ? 1.0 : 0.5, std::abs(low) * 0.1);
        low -= half;
        high += half;
    }
    const int intervals = std::max(1, most - 1);
    const double least = (high - low) / intervals;
    double power = std::pow(10.0, std::floor(std::log10(least)));
    double step = 0;
    // The smallest round step that needs no more than `intervals` intervals: the bounds
    // move out to multiples of the step, which can take one interval more.
    for (int tries = 0; step == 0 && tries < 4; ++tries, power *= 10) {
        for (const double mantissa : std::array<double, 4>{1, 2, 2.5, 5}) {
            const double candidate = mantissa * power;
            if (whole && (candidate < 1 || std::abs(candidate - std::round(candidate)) > 1e-9)) {
                continue;
            }
            const double first = std::floor(low / candidate + 1e-9);
            const double last = std::ceil(high / candidate - 1e-9);
            if (candidate >= least && last - first <= intervals) {
                step = candidate;
                break;
            }
        }
    }
    if (step == 0) {
        step = whole ? std::max(1.0, std::ceil(least)) : least;
    }
    Scale scale;
    const auto first = static_cast<std::int64_t>(std::floor(low / step + 1e-9));
    const auto last = static_cast<std::int64_t>(std::ceil(high / step - 1e-9));
    for (std::int64_t index = first; index <= last; ++index) {
        // Sums of the step would collect rounding errors; products do not.
        const double tick = static_cast<double>(index) * step;
        scale.ticks.push_back(tick == 0 ? 0.0 : tick);
    }
    scale.low = scale.ticks.front();
    scale.high = scale.ticks.back();
    scale.decimals = whole ? 0 : DecimalsOf(step);
    return scale;
}

Scale InnerScale(double low, double high, int most, bool whole)
{
    // The finest round scale whose ticks inside the range are no more than `most`: the
    // bounds of a round scale reach out beyond the range, so it may have more ticks.
    const double slack = 1e-9 * std::max(1.0, std::abs(high - low));
    Scale scale;
    for (int asked = most + 3; asked >= 2; --asked) {
        scale = RoundScale(low, high, asked, whole);
        std::erase_if(scale.ticks, [&](double tick) { return tick < low - slack || tick > high + slack; });
        if (static_cast<int>(scale.ticks.size()) <= most) {
            break;
        }
    }
    scale.low = low;
    scale.high = high;
    return scale;
}

std::size_t LabelStride(double widest, double spacing, double gap)
{
    if (!(spacing > 0)) {
        return 1;
    }
    // Rounded up: a stride one short would let neighbouring labels run together.
    return static_cast<std::size_t>(std::max(1.0, std::ceil((widest + gap) / spacing)));
}

} // namespace simcli
