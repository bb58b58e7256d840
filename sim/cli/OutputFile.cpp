#include "OutputFile.h"

#include "FileSystem.h"
#include "TemporaryFiles.h"
#include "base/SystemError.h"

#include <cerrno>

#include <cstdio>

namespace simcli {

std::string WriteFailure(const std::string& name, int error)
{
    const std::string reason = error == 0 ? std::string() : " (" + sim::SystemErrorText(error) + ")";
    return name.empty() ? "Schreibfehler auf der Standardausgabe" + reason : name + ": Schreibfehler" + reason;
}

bool SameTarget(const std::string& first, const std::string& second)
{
    // Links followed as a write follows them, also to a file that does not exist yet.
    const auto written = [](const std::string& path) {
        try {
            return filesystem::ResolveLinks(path);
        } catch (const std::exception&) {
            return path; // refused when the output is opened
        }
    };
    return filesystem::SameFile(written(first), written(second));
}

OutputFile::OutputFile(const std::string& path, const std::vector<std::string>& inputs)
    : path_(path)
{
    // A link is written through: the file it names is made or replaced, the link stays,
    // also when that file does not exist yet.
    try {
        target_ = filesystem::ResolveLinks(path);
    } catch (const std::exception& error) {
        throw OutputRefused(path + ": " + error.what());
    }
    unsigned permissions = filesystem::NewFilePermissions();
    if (const auto existing = filesystem::Identify(target_)) {
        if (!existing->regular) {
            throw OutputRefused(path + ": ist keine gewöhnliche Datei und wird nicht ersetzt");
        }
        for (const std::string& input : inputs) {
            const auto read = filesystem::Identify(input);
            if (read && filesystem::SameFile(*read, *existing)) {
                throw OutputRefused(path + ": ist eine Eingabedatei und wird nicht überschrieben");
            }
        }
        permissions = existing->permissions;
    }
    try {
        // Registered for removal on a signal before a signal can end the program.
        WithSignalsDeferred([&] {
            auto created = filesystem::CreateBeside(target_, permissions);
            stream_.reset(created.stream);
            temporary_ = std::move(created.path);
            registration_ = RegisterTemporaryFile(temporary_);
        });
    } catch (const std::exception& error) {
        const std::string link = target_ == path ? std::string() : " (Verweis auf " + target_ + ")";
        throw OutputRefused(path + link + ": lässt sich nicht anlegen (" + error.what() + ")");
    }
}

OutputFile::~OutputFile()
{
    stream_.reset();
    if (!committed_) {
        filesystem::Remove(temporary_);
    }
    UnregisterTemporaryFile(registration_);
}

void OutputFile::Commit()
{
    // A failure to write the last block or to close the file (a full disk, a file
    // system that writes on close) keeps the old file.
    std::FILE* stream = stream_.release();
    errno = 0;
    const bool flushed = filesystem::FlushToDisk(stream) && std::ferror(stream) == 0;
    const int flushError = errno;
    const bool closed = std::fclose(stream) == 0;
    if (!flushed || !closed) {
        throw std::runtime_error(WriteFailure(path_, flushed ? errno : flushError));
    }
    try {
        filesystem::Replace(temporary_, target_);
    } catch (const std::exception& error) {
        throw std::runtime_error(path_ + ": lässt sich nicht ersetzen (" + error.what() + ")");
    }
    committed_ = true;
}

} // namespace simcli
