// std::unique_ptr<std::FILE, FileCloser>: a C stream closed with its owner.
#pragma once

#include <cstdio>

namespace sim {

struct FileCloser {
    void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};

} // namespace sim
