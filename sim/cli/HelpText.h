// The help texts of kolvarin-sim: the program's German rendering of its document
// model (Documents.h).
#pragma once

#include "CommandLine.h"

#include <string>

namespace simcli {

// The general help for Command::Help, else the command's own, for a build that can
// do what `build` says.
std::string HelpText(Command topic, const BuildFeatures& build = {});

// What a refusal appends to point at the help of its command (" (Hilfe: …)").
std::string HelpHint(Command topic);

// "kolvarin-sim 1.0"
std::string VersionText();

} // namespace simcli
