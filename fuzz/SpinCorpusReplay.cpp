// Runs every file of the spin reader's seed corpus (or of the folders and files given)
// through the same check as the fuzz target, without libFuzzer.
#include "SpinOracle.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv)
{
    const std::filesystem::path scratch
        = std::filesystem::temp_directory_path() / ("kolvarin-spin-replay-" + std::to_string(::getpid()) + ".txt");
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path root(argv[i]);
        if (std::filesystem::is_directory(root)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
                if (entry.is_regular_file()) {
                    files.push_back(entry.path());
                }
            }
        } else {
            files.push_back(root);
        }
    }
    int failures = 0;
    for (const auto& path : files) {
        std::ifstream in(path, std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const std::string report = oracle::CheckSpinReader(
            scratch.string(), reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        if (!report.empty()) {
            std::fprintf(stderr, "%s: %s\n", path.string().c_str(), report.c_str());
            ++failures;
        }
    }
    std::filesystem::remove(scratch);
    std::printf("%zu files replayed, %d failures\n", files.size(), failures);
    if (files.empty()) {
        std::fprintf(stderr, "no corpus files found\n");
        return 1;
    }
    return failures == 0 ? 0 : 1;
}
