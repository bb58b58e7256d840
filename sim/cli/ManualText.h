// The parts of the manual page kolvarin-sim.1 made from the command-line definition:
// the manual page's English rendering of the document model (Documents.h), for every
// build. In the page each stands between the lines `.\" BEGIN GENERATED name` and
// `.\" END GENERATED name`; the rest of the page is written by hand.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace simcli {

// The names of the generated parts: "synopsis", "usage", "options", "exit-status".
std::vector<std::string_view> ManualParts();

// A part's roff text, lines ending in newlines.
std::string ManualPart(std::string_view name);

// `page` with each generated part replaced by what the definition gives now; throws
// std::runtime_error when the page lacks a part's markers.
std::string UpdateManual(std::string_view page);

} // namespace simcli
