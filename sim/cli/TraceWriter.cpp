#include "TraceWriter.h"

#include "OutputFile.h"

#include <cerrno>
#include <stdexcept>
#include <utility>

namespace simcli {

namespace {

constexpr std::size_t BlockSize = std::size_t{1} << 16U;

} // namespace

TraceWriter::TraceWriter(std::FILE* stream, std::string name, bool games, char separator)
    : stream_(stream)
    , name_(std::move(name))
    , buffer_(sim::TraceHeader(games, separator))
    , games_(games)
    , separator_(separator)
{
}

void TraceWriter::Add(const sim::CoupRecord& record)
{
    if (failure_) {
        return;
    }
    sim::AppendTraceRow(buffer_, record, games_, separator_);
    if (buffer_.size() >= BlockSize) {
        Write();
    }
}

void TraceWriter::Flush()
{
    if (!failure_) {
        Write();
    }
    if (failure_) {
        throw std::runtime_error(*failure_);
    }
}

void TraceWriter::Write()
{
    errno = 0;
    if (std::fwrite(buffer_.data(), 1, buffer_.size(), stream_) != buffer_.size()) {
        failure_ = WriteFailure(name_, errno);
    }
    buffer_.clear();
}

} // namespace simcli
