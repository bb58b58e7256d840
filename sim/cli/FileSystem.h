// What an output file needs of the operating system: a file's identity, a new file
// with a unique name, data stored on the disk, and a rename that replaces its target.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace simcli::filesystem {

struct FileIdentity {
    bool regular = false; // a plain file, not a folder or a device
    std::uint64_t volume = 0; // with `file`, the same for every name of one file
    std::uint64_t file = 0;
    unsigned permissions = 0; // kept by the file that replaces it
};

// Whether two identities are one file: the same file number on the same volume.
inline bool SameFile(const FileIdentity& a, const FileIdentity& b) noexcept
{
    return a.volume == b.volume && a.file == b.file;
}

// The file a path names, with links followed; nothing when it does not exist or
// cannot be examined.
std::optional<FileIdentity> Identify(const std::string& path);

// Whether two paths name the same file, whether it exists or not: through links, "..",
// another spelling of the folder and, where the file system ignores it, another case.
bool SameFile(const std::string& first, const std::string& second);

// The file a write to `path` lands on: a link followed, also a chain of them and one
// whose file does not exist yet, to the name it gives; the path itself when it is no
// link. Replacing the file it returns keeps the link. Throws std::runtime_error with
// the system's reason (a loop of links).
std::string ResolveLinks(const std::string& path);

// The permissions of a new file.
unsigned NewFilePermissions();

struct NewFile {
    std::FILE* stream = nullptr; // open for writing in binary mode
    std::string path;
};

// The name of a temporary file beside `target` (folder/name.ext): "folder/.name."
// and ".ext", which CreateBeside joins around six characters. The extension is kept,
// so tools that look at it see the right kind of file. `separators` are the platform's.
struct TemporaryName {
    std::string prefix;
    std::string suffix;
};

inline TemporaryName TemporaryNameBeside(const std::string& target, std::string_view separators)
{
    const std::size_t slash = target.find_last_of(separators);
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::string name = target.substr(nameStart);
    std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) {
        dot = name.size();
    }
    return {target.substr(0, nameStart) + "." + name.substr(0, dot) + ".", name.substr(dot)};
}

// Creates a new file under a temporary name beside `target`, exclusively, with
// `permissions`. Throws std::runtime_error with the system's reason.
NewFile CreateBeside(const std::string& target, unsigned permissions);

// Writes the stream's buffer and the system's cache of the file to the disk, so that the
// rename that follows never shows a file whose data is not stored yet. False on failure.
bool FlushToDisk(std::FILE* stream);

// Renames `from` onto `to`, replacing it in one step, and stores the new name on the
// disk. Throws std::runtime_error with the system's reason.
void Replace(const std::string& from, const std::string& to);

void Remove(const std::string& path) noexcept;

} // namespace simcli::filesystem
