// A scale from a range of values: bounds and ticks at round values (1, 2, 2.5 or 5 times
// a power of ten), as a reader expects on an axis.
#pragma once

#include <cstddef>
#include <vector>

namespace simcli {

struct Scale {
    double low = 0;
    double high = 1;
    std::vector<double> ticks; // from low to high, both included
    int decimals = 0; // the decimals the tick labels need
};

// At most `most` ticks (two at least) over a scale that takes in [low, high]; with
// `whole`, steps are whole numbers.
Scale RoundScale(double low, double high, int most, bool whole);

// A scale from exactly `low` to `high` with the round ticks that fall inside it.
Scale InnerScale(double low, double high, int most, bool whole);

// Which ticks of an axis get a label: every `stride`-th, the smallest stride at which
// labels up to `widest` wide, centred on ticks `spacing` apart, keep `gap` between
// them. At least 1.
std::size_t LabelStride(double widest, double spacing, double gap);

} // namespace simcli
