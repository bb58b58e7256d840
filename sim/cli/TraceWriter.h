// The CSV trace of a backtest, written in blocks while the files are played: into the
// temporary file of the trace, or onto standard output.
#pragma once

#include "play/Backtest.h"

#include <cstdio>
#include <optional>
#include <string>

namespace simcli {

class TraceWriter {
public:
    // `name` names the trace file in a message (empty: standard output). With
    // `games`, each row starts with the number of its game; `separator` stands
    // between the columns.
    TraceWriter(std::FILE* stream, std::string name, bool games, char separator = ',');

    // Adds a row. A failed write does not stop the run: the rows after it are
    // dropped and Flush reports the failure, after the report.
    void Add(const sim::CoupRecord& record);

    // Writes the rows still held. Throws std::runtime_error for this or an earlier
    // failed write.
    void Flush();

private:
    void Write();

    std::FILE* stream_;
    std::string name_;
    std::string buffer_;
    bool games_;
    char separator_;
    std::optional<std::string> failure_;
};

} // namespace simcli
