// Windows: narrow paths throughout. The program's manifest makes UTF-8 the process's
// code page, so the names in argv and the ones passed here are the same UTF-8 bytes.
#include "FileSystem.h"

#include <windows.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <stdexcept>
#include <sys/stat.h>

namespace simcli::filesystem {

namespace {

class Handle {
public:
    explicit Handle(HANDLE handle) noexcept
        : handle_(handle)
    {
    }
    ~Handle()
    {
        if (handle_ != INVALID_HANDLE_VALUE) {
            CloseHandle(handle_);
        }
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    Handle(Handle&&) = delete;
    Handle& operator=(Handle&&) = delete;

    [[nodiscard]] HANDLE Get() const noexcept { return handle_; }
    [[nodiscard]] bool Valid() const noexcept { return handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle_;
};

// The file itself, links followed, opened only to read its attributes (a folder too).
HANDLE OpenForAttributes(const std::string& path)
{
    return CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

std::string SystemReason(DWORD error)
{
    std::array<char, 512> text{};
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
        text.data(), static_cast<DWORD>(text.size()), nullptr);
    std::string reason(text.data(), length);
    while (!reason.empty()
        && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == ' ' || reason.back() == '.')) {
        reason.pop_back();
    }
    return reason.empty() ? "Fehler " + std::to_string(error) : reason;
}

// Six characters for a temporary name: not secret, only unlikely to be taken; a name
// that is taken is skipped by the exclusive create.
std::string SixCharacters(std::uint64_t seed)
{
    static constexpr std::string_view Alphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string text(6, ' ');
    for (char& character : text) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        character = Alphabet[(seed >> 33U) % Alphabet.size()];
    }
    return text;
}

} // namespace

std::optional<FileIdentity> Identify(const std::string& path)
{
    const Handle file(OpenForAttributes(path));
    if (!file.Valid()) {
        return std::nullopt;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(file.Get()) != FILE_TYPE_DISK) {
        return FileIdentity{}; // a device such as NUL or CON
    }
    if (GetFileInformationByHandle(file.Get(), &info) == FALSE) {
        return std::nullopt;
    }
    return FileIdentity{(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0, info.dwVolumeSerialNumber,
        (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32U) | info.nFileIndexLow, 0};
}

std::string ResolveLinks(const std::string& path)
{
    const Handle file(OpenForAttributes(path));
    if (!file.Valid()) {
        throw std::runtime_error(SystemReason(GetLastError()));
    }
    std::string resolved(MAX_PATH, '\0');
    for (;;) {
        const DWORD length = GetFinalPathNameByHandleA(
            file.Get(), resolved.data(), static_cast<DWORD>(resolved.size()), FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0) {
            throw std::runtime_error(SystemReason(GetLastError()));
        }
        if (length < resolved.size()) {
            resolved.resize(length);
            return resolved;
        }
        resolved.resize(length);
    }
}

// Windows files carry no Unix permissions; a new file gets the folder's.
unsigned NewFilePermissions()
{
    return 0;
}

NewFile CreateBeside(const std::string& target, unsigned /*permissions*/)
{
    const auto [prefix, suffix] = TemporaryNameBeside(target, "/\\");
    std::uint64_t seed = GetTickCount64() ^ (static_cast<std::uint64_t>(GetCurrentProcessId()) << 32U);
    for (int attempt = 0; attempt < 100; ++attempt) {
        seed += static_cast<std::uint64_t>(attempt) * 0x9E3779B97F4A7C15ULL;
        std::string path = prefix;
        path += SixCharacters(seed);
        path += suffix;
        const int descriptor
            = _open(path.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
        if (descriptor < 0) {
            if (errno == EEXIST) {
                continue;
            }
            throw std::runtime_error(std::strerror(errno));
        }
        std::FILE* stream = _fdopen(descriptor, "wb");
        if (stream == nullptr) {
            const int failure = errno;
            _close(descriptor);
            _unlink(path.c_str());
            throw std::runtime_error(std::strerror(failure));
        }
        return {stream, path};
    }
    throw std::runtime_error(std::strerror(EEXIST));
}

void Replace(const std::string& from, const std::string& to)
{
    if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == FALSE) {
        throw std::runtime_error(SystemReason(GetLastError()));
    }
}

void Remove(const std::string& path) noexcept
{
    DeleteFileA(path.c_str());
}

} // namespace simcli::filesystem
