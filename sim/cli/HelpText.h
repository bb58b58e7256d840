// The help texts of kolvarin-sim, made from its command-line definition.
#pragma once

#include "CommandLine.h"

#include <string>

namespace simcli {

// The general help for Command::Help, else the command's own; `plots` says whether
// this build draws charts.
std::string HelpText(Command topic, bool plots = true);

// What a refusal appends to point at the help of its command (" (Hilfe: …)").
std::string HelpHint(Command topic);

} // namespace simcli
