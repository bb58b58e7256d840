#include "FileSystem.h"

#include "report/SystemError.h"

#include <cerrno>
#include <cstdlib>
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

void Replace(const std::string& from, const std::string& to)
{
    // The data on the disk before the name: after a crash the target is old or new,
    // never empty.
    const int file = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0 || ::fsync(file) != 0) {
        const int failure = errno;
        if (file >= 0) {
            ::close(file);
        }
        throw std::runtime_error(sim::SystemErrorText(failure));
    }
    ::close(file);
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        throw std::runtime_error(sim::SystemErrorText(errno));
    }
    // The folder's new entry too; a file system that cannot sync a folder needs not.
    const std::string folder = std::filesystem::path(to).parent_path().string();
    const int directory = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        ::fsync(directory);
        ::close(directory);
    }
}

void Remove(const std::string& path) noexcept
{
    ::unlink(path.c_str());
}

} // namespace simcli::filesystem
