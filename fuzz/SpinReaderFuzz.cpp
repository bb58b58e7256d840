// libFuzzer target: every input, as a spin file, must read as the independent model
// says: the same numbers, accepted or refused alike, a refusal at the same line and
// column with a message of one printable line.
#include "SpinOracle.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // One scratch file per process, rewritten for every input.
    static const std::string scratch
        = (std::filesystem::temp_directory_path() / ("kolvarin-spin-fuzz-" + std::to_string(::getpid()) + ".txt"))
              .string();
    const std::string report = oracle::CheckSpinReader(scratch, data, size);
    if (!report.empty()) {
        std::fprintf(stderr, "mismatch: %s\n", report.c_str());
        std::abort();
    }
    return 0;
}
