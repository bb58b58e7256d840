#include "CommandOutput.h"

#include "Console.h"

#include <cctype>
#include <cerrno>
#include <exception>
#include <stdexcept>

namespace simcli {

void Complain(const std::string& message)
{
    WriteText(stderr, "kolvarin-sim: " + message + "\n");
}

void WriteReport(std::FILE* stream, std::string_view text)
{
    errno = 0;
    if (!WriteText(stream, text)) {
        throw std::runtime_error(WriteFailure(stream == stdout ? "" : "Standardfehlerausgabe", errno));
    }
}

ChartFormat FormatOf(const std::string& path)
{
    std::string extension = path.substr(path.size() >= 4 ? path.size() - 4 : 0);
    for (char& letter : extension) {
        letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    }
    return extension == ".svg" ? ChartFormat::Svg : ChartFormat::Png;
}

void WriteOutput(const OutputFile& file, const std::string& bytes)
{
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file.Stream()) != bytes.size()) {
        throw std::runtime_error(WriteFailure(file.Path(), errno));
    }
}

void Outputs::Finish(OutputFile& file, const std::function<void()>& write)
{
    Finish([&] {
        write();
        file.Commit();
    });
}

void Outputs::Finish(const std::function<void()>& write)
{
    try {
        write();
    } catch (const std::exception& error) {
        if (!failure_) {
            failure_ = error.what();
        }
    }
}

int Outputs::Status(int status) const
{
    if (failure_) {
        Complain(*failure_);
        return ExitFailure;
    }
    return status;
}

} // namespace simcli
