// What every command does with its outputs: the report on a standard stream, charts
// and tables in output files finished after the run, and the run's exit status.
#pragma once

#include "CommandLine.h"
#include "OutputFile.h"
#include "Plot.h"

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace simcli {

// One line on standard error: "kolvarin-sim: message".
void Complain(const std::string& message);

// Writes to standard output or standard error. Throws std::runtime_error (the same
// message for every write to standard output).
void WriteReport(std::FILE* stream, std::string_view text);

// The chart's format from the name's extension, .png or .svg in any case (checked
// with the arguments).
ChartFormat FormatOf(const std::string& path);

// Writes a chart or a table into its output file; a failure names the target.
void WriteOutput(const OutputFile& file, const std::string& bytes);

// Finishes the outputs after the run: the first failure is kept, so that the report
// is printed all the same and the failure follows it as one line.
class Outputs {
public:
    // Writes and commits `file`.
    void Finish(OutputFile& file, const std::function<void()>& write);
    // An output on a standard stream.
    void Finish(const std::function<void()>& write);

    // Status 1 after one line for a failed output, else `status`.
    [[nodiscard]] int Status(int status) const;

private:
    std::optional<std::string> failure_;
};

} // namespace simcli
