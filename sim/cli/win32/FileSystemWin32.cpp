// Windows: narrow paths throughout. The program's manifest makes UTF-8 the process's
// code page, so the names in argv and the ones passed here are the same UTF-8 bytes;
// where names are compared they are taken as UTF-16, as Windows compares them.
#include "FileSystem.h"
#include "Utf16.h"

#include <windows.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <stdexcept>
#include <sys/stat.h>
#include <utility>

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

// The absolute form of a path: relative to the current folder, or to the drive's current
// folder for "C:name"; "." and ".." resolved, trailing dots and spaces dropped.
std::wstring FullPath(const std::wstring& path)
{
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (length == 0) {
            return path;
        }
        if (length < full.size()) {
            full.resize(length);
            return full;
        }
        full.resize(length);
    }
}

// A file or folder's volume and index, which every name of it shares.
std::optional<std::pair<DWORD, std::uint64_t>> IndexOf(const std::wstring& path)
{
    const Handle file(
        CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!file.Valid() || GetFileType(file.Get()) != FILE_TYPE_DISK
        || GetFileInformationByHandle(file.Get(), &info) == FALSE) {
        return std::nullopt;
    }
    return std::pair{
        info.dwVolumeSerialNumber, (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32U) | info.nFileIndexLow};
}

// Names as Windows' file systems compare them: ordinal, ignoring case.
bool SameName(const std::wstring& first, const std::wstring& second)
{
    return CompareStringOrdinal(
               first.data(), static_cast<int>(first.size()), second.data(), static_cast<int>(second.size()), TRUE)
        == CSTR_EQUAL;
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

bool SameFile(const std::string& first, const std::string& second)
{
    const std::wstring a = FullPath(Utf16(first));
    const std::wstring b = FullPath(Utf16(second));
    const auto fileA = IndexOf(a);
    const auto fileB = IndexOf(b);
    if (fileA || fileB) {
        return fileA == fileB;
    }
    // Neither exists yet: the same name in the same folder.
    const std::size_t slashA = a.find_last_of(L"\\/");
    const std::size_t slashB = b.find_last_of(L"\\/");
    if (slashA == std::wstring::npos || slashB == std::wstring::npos) {
        return SameName(a, b);
    }
    const auto folderA = IndexOf(a.substr(0, slashA + 1));
    const auto folderB = IndexOf(b.substr(0, slashB + 1));
    if (!folderA || !folderB) {
        return SameName(a, b);
    }
    return folderA == folderB && SameName(a.substr(slashA + 1), b.substr(slashB + 1));
}

std::string ResolveLinks(const std::string& path)
{
    const Handle file(OpenForAttributes(path));
    if (!file.Valid()) {
        const DWORD error = GetLastError();
        const DWORD attributes = GetFileAttributesA(path.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
            return path; // no file yet, and no link: the file to make
        }
        // A link whose file is missing: its target would take a reparse point's own
        // reading; it is refused rather than replaced.
        throw std::runtime_error("ist ein Verweis auf eine Datei, die es nicht gibt (" + SystemReason(error) + ")");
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
    // "C:name" is a name in the drive's current folder: the temporary file goes beside it
    // as "C:.name.XXXXXX.ext" (not ".C:name…", which would be a stream of a file ".C").
    const auto [prefix, suffix] = TemporaryNameBeside(target, "/\\:");
    std::uint64_t seed = GetTickCount64() ^ (static_cast<std::uint64_t>(GetCurrentProcessId()) << 32U);
    for (int attempt = 0; attempt < 100; ++attempt) {
        seed += static_cast<std::uint64_t>(attempt) * 0x9E3779B97F4A7C15ULL;
        std::string path = prefix;
        path += SixCharacters(seed);
        path += suffix;
        // Shared for deletion: a console's Ctrl+C handler removes the file while it is open.
        const HANDLE handle = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
            CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) {
                continue;
            }
            throw std::runtime_error(SystemReason(error));
        }
        // The C runtime takes the handle over as an integer.
        // NOLINTNEXTLINE(performance-no-int-to-ptr)
        const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
        if (descriptor < 0) {
            const int failure = errno;
            CloseHandle(handle);
            DeleteFileA(path.c_str());
            throw std::runtime_error(std::strerror(failure));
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

bool FlushToDisk(std::FILE* stream)
{
    if (std::fflush(stream) != 0) {
        return false;
    }
    // The C runtime hands the system's handle over as an integer.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    return handle != INVALID_HANDLE_VALUE && FlushFileBuffers(handle) != FALSE;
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
