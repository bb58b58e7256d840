// An exact computation with a progress bar on standard error, shown as for the
// simulation once it lasts longer than a second.
#pragma once

#include "Progress.h"
#include "exact/WorkMeter.h"

#include <atomic>
#include <cstdint>

namespace simcli {

// compute(sim::WorkMeter*) with its meter drawn as the bar; returns its result.
template <typename Compute> auto WithProgress(Compute&& compute)
{
    std::atomic<std::uint64_t> share{0};
    sim::WorkMeter meter(&share);
    const ProgressBar bar(share, sim::WorkMeter::Whole);
    return compute(&meter);
}

} // namespace simcli
