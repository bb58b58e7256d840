// Output files that never destroy an input and never leave a partial file: written
// under a temporary name beside the target and renamed into place when complete.
#pragma once

#include "base/FileCloser.h"

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace simcli {

// An output that cannot be used: it names an input, is not a plain file, or its
// folder does not take a new file. Checked before anything runs; status 2.
class OutputRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The message of a failed write: "name: Schreibfehler (reason)", for an empty name
// "Schreibfehler auf der Standardausgabe (reason)"; no reason for an error of 0.
std::string WriteFailure(const std::string& name, int error);

// Whether two output paths name the same file, also through a link (one whose file
// does not exist yet too) or "..".
bool SameTarget(const std::string& first, const std::string& second);

class OutputFile {
public:
    // Refuses a target that is one of `inputs` (the same device and inode, also
    // through a link or another name) and creates the temporary file beside it: beside
    // the file a link names, when `path` is one. Throws OutputRefused.
    OutputFile(const std::string& path, const std::vector<std::string>& inputs);
    // Removes the temporary file unless it was committed.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    OutputFile(OutputFile&&) = delete;
    OutputFile& operator=(OutputFile&&) = delete;

    // The target as given.
    [[nodiscard]] const std::string& Path() const noexcept { return path_; }
    // The temporary file; it ends in the target's extension.
    [[nodiscard]] const std::string& TemporaryPath() const noexcept { return temporary_; }
    // The temporary file open for writing.
    [[nodiscard]] std::FILE* Stream() const noexcept { return stream_.get(); }

    // Flushes, closes and renames the temporary file onto the target. Throws
    // std::runtime_error ("path: message") when the data cannot be written or the
    // file not closed; the old file then stays.
    void Commit();

private:
    std::string path_;
    std::string target_; // the file made or replaced: the path with any link followed
    std::string temporary_;
    std::unique_ptr<std::FILE, sim::FileCloser> stream_;
    int registration_ = -1; // for removal on a signal
    bool committed_ = false;
};

} // namespace simcli
