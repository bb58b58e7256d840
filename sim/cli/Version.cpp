// The program's version, set when the build is configured (the project's version).
#include "CommandLine.h"

namespace simcli {

std::string_view ProgramVersion()
{
    return KOLVARIN_VERSION;
}

} // namespace simcli
