// The reasons the operating system gives for a failed file operation, in German: the
// C library's texts follow its locale, which is English unless one is installed.
#pragma once

#include <string>

namespace sim {

// The reason for an errno value; an unusual one as "Systemfehler N".
std::string SystemErrorText(int error);

} // namespace sim
