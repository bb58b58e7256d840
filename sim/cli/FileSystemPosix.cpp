#include "FileSystem.h"

#include "base/SystemError.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace simcli::filesystem {

std::optional<FileIdentity> Identify(const std::string& path)
{
    struct stat info { };
    if (::stat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return FileIdentity{S_ISREG(info.st_mode), static_cast<std::uint64_t>(info.st_dev),
        static_cast<std::uint64_t>(info.st_ino), static_cast<unsigned>(info.st_mode & 07777U)};
}

bool SameFile(const std::string& first, const std::string& second)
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

std::string ResolveLinks(const std::string& path)
{
    std::error_code error;
    std::string resolved = std::filesystem::canonical(path, error).string();
    if (error) {
        throw std::runtime_error(sim::SystemErrorText(error.value()));
    }
    return resolved;
}

// 0666 less the process's umask, which can only be read by setting it (and is set
// back at once).
unsigned NewFilePermissions()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666U & ~static_cast<unsigned>(mask);
}

NewFile CreateBeside(const std::string& target, unsigned permissions)
{
    const auto name = TemporaryNameBeside(target, "/");
    std::string pattern = name.prefix + "XXXXXX" + name.suffix;
    const int descriptor = ::mkstemps(pattern.data(), static_cast<int>(name.suffix.size()));
    if (descriptor < 0) {
        throw std::runtime_error(sim::SystemErrorText(errno));
    }
    std::FILE* stream = ::fdopen(descriptor, "wb");
    if (stream == nullptr) {
        const int failure = errno;
        ::close(descriptor);
        ::unlink(pattern.c_str());
        throw std::runtime_error(sim::SystemErrorText(failure));
    }
    // mkstemps creates the file for its owner alone.
    if (::fchmod(descriptor, static_cast<mode_t>(permissions)) != 0) {
        const int failure = errno;
        std::fclose(stream);
        ::unlink(pattern.c_str());
        throw std::runtime_error(sim::SystemErrorText(failure));
    }
    return {stream, pattern};
}

bool FlushToDisk(std::FILE* stream)
{
    return std::fflush(stream) == 0 && ::fsync(::fileno(stream)) == 0;
}

void Replace(const std::string& from, const std::string& to)
{
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        throw std::runtime_error(sim::SystemErrorText(errno));
    }
    // The new name is stored with its folder. Not every file system can sync a folder;
    // the file itself is complete either way.
    const std::string folder = std::filesystem::path(to).parent_path().string();
    const int descriptor = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

void Remove(const std::string& path) noexcept
{
    ::unlink(path.c_str());
}

} // namespace simcli::filesystem
