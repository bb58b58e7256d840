// The bash completion of kolvarin-sim, made from its command-line definition and
// installed as bash-completion/completions/kolvarin-sim.
#pragma once

#include <string>

namespace simcli {

std::string CompletionScript();

} // namespace simcli
