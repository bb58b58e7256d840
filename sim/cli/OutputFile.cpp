#include "OutputFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace simcli {

namespace {

std::string Reason(int error)
{
    return std::strerror(error);
}

// The permissions a new file gets: 0666 less the process's umask, which can only be
// read by setting it (and is set back at once).
mode_t NewFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666U & ~static_cast<unsigned>(mask));
}

} // namespace

bool SameTarget(const std::string& first, const std::string& second)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const auto a = fs::weakly_canonical(fs::absolute(first, error), error);
    if (error) {
        return first == second;
    }
    const auto b = fs::weakly_canonical(fs::absolute(second, error), error);
    return error ? first == second : a == b;
}

OutputFile::OutputFile(const std::string& path, const std::vector<std::string>& inputs)
    : path_(path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path target(path);
    mode_t mode = NewFileMode();
    struct stat existing { };
    if (::stat(path.c_str(), &existing) == 0) {
        if (!S_ISREG(existing.st_mode)) {
            throw OutputRefused(path + ": ist keine gewöhnliche Datei und wird nicht ersetzt");
        }
        for (const std::string& input : inputs) {
            struct stat read { };
            if (::stat(input.c_str(), &read) == 0 && read.st_dev == existing.st_dev && read.st_ino == existing.st_ino) {
                throw OutputRefused(path + ": ist eine Eingabedatei und wird nicht überschrieben");
            }
        }
        // A link is followed: the file it names is replaced, the link stays.
        target = fs::canonical(target, error);
        if (error) {
            throw OutputRefused(path + ": " + error.message());
        }
        mode = existing.st_mode & 07777U;
    }
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string extension = target.extension().string();
    std::string pattern = (folder / ("." + target.stem().string() + ".XXXXXX")).string() + extension;
    const int descriptor = ::mkstemps(pattern.data(), static_cast<int>(extension.size()));
    if (descriptor < 0) {
        throw OutputRefused(path + ": lässt sich nicht anlegen (" + Reason(errno) + ")");
    }
    temporary_ = pattern;
    stream_.reset(::fdopen(descriptor, "wb"));
    if (!stream_) {
        const int failure = errno;
        ::close(descriptor);
        ::unlink(temporary_.c_str());
        throw OutputRefused(path + ": lässt sich nicht anlegen (" + Reason(failure) + ")");
    }
    ::fchmod(descriptor, mode);
    target_ = target.string();
}

OutputFile::~OutputFile()
{
    stream_.reset();
    if (!committed_) {
        ::unlink(temporary_.c_str());
    }
}

void OutputFile::Commit()
{
    std::FILE* stream = stream_.release();
    const bool flushed = std::fflush(stream) == 0 && std::ferror(stream) == 0;
    const bool closed = std::fclose(stream) == 0;
    if (!flushed || !closed) {
        throw std::runtime_error(path_ + ": Schreibfehler");
    }
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        throw std::runtime_error(path_ + ": lässt sich nicht ersetzen (" + Reason(errno) + ")");
    }
    committed_ = true;
}

} // namespace simcli
