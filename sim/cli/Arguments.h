// The command line of kolvarin-sim, read against its definition (CommandLine.h).
#pragma once

#include "CommandLine.h"

#include <string>
#include <vector>

namespace simcli {

// `cores` gives the thread count when --threads is not given; `build` what this build
// draws (without charts, --plot is a usage error). Each option may be given once.
// Throws UsageError.
Request ParseArguments(const std::vector<std::string>& words, unsigned cores, const BuildFeatures& build = {});

// The command a request runs; Help for help and version.
Command CommandOf(const Request& request);

} // namespace simcli
