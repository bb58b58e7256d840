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
#include <utility>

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
    // Followed by hand: a link whose file does not exist yet names the file to make.
    constexpr int MostLinks = 40; // as the kernel follows them
    std::string current = path;
    for (int link = 0; link < MostLinks; ++link) {
        struct stat info { };
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return current;
        }
        std::string named(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 4096) + 1, '\0');
        const ssize_t length = ::readlink(current.c_str(), named.data(), named.size());
        if (length < 0) {
            throw std::runtime_error(sim::SystemErrorText(errno));
        }
        named.resize(static_cast<std::size_t>(length));
        // A relative link is relative to the folder that holds it.
        const std::size_t slash = current.rfind('/');
        if (!named.starts_with('/') && slash != std::string::npos) {
            named.insert(0, current, 0, slash + 1);
        }
        current = std::move(named);
    }
    throw std::runtime_error(sim::SystemErrorText(ELOOP));
}

// 0666 less the process's umask, which can only be read by setting it (and is set
// back at once).
unsigned NewFilePermissions()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // A umask of 0022 gives 0644.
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
