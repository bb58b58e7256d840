// The bash completion of kolvarin-sim: the template sim/cli/completion.bash.in filled
// from the command-line definition.
#pragma once

#include <string>
#include <string_view>

namespace simcli {

// The template with its places filled: "@COMMANDS@" and "@ALONE@" within a line, and
// the lines holding "# @COMMAND_ARMS@" and "# @VALUE_ARMS@". Throws
// std::invalid_argument for a template that lacks one.
std::string CompletionScript(std::string_view completionTemplate);

} // namespace simcli
