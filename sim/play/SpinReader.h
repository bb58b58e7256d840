// Reads a spin file as a stream of numbers, in constant memory at any file size.
// A file without a number (empty, or only comments) is an error too.
//
// Numbers 0 to 36, separated by white space, commas or semicolons (in any mix and
// number); `#` starts a comment that runs to the end of the line. CRLF line ends and
// a UTF-8 byte-order mark at the start are accepted. Anything else is an error that
// names the line and the column (in characters) where it starts.
#pragma once

#include "base/FileCloser.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

// A file that cannot be opened at all (missing, unreadable, a folder).
class SpinFileOpenError : public std::runtime_error {
public:
    explicit SpinFileOpenError(const std::string& message)
        : std::runtime_error(message)
    {
    }
};

// The content of a file is not a list of spins; what() is "file:line:column: text".
class SpinFileError : public std::runtime_error {
public:
    SpinFileError(const std::string& file, std::int64_t line, std::int64_t column, const std::string& text);

    [[nodiscard]] std::int64_t Line() const noexcept { return line_; }
    [[nodiscard]] std::int64_t Column() const noexcept { return column_; }

private:
    std::int64_t line_;
    std::int64_t column_;
};

// The name that reads standard input, and how the reports and messages name it.
inline constexpr std::string_view StandardInput = "-";
inline constexpr std::string_view StandardInputName = "Standardeingabe";

class SpinReader {
public:
    // Opens the file, or standard input for "-"; throws SpinFileOpenError.
    explicit SpinReader(std::string path);

    // The next number; false at the end of the file. Throws SpinFileError.
    bool Next(std::int32_t& number);

    // The size of the file in bytes as it was opened, and the bytes read so far.
    [[nodiscard]] std::uint64_t Size() const noexcept { return size_; }
    [[nodiscard]] std::uint64_t BytesRead() const noexcept { return bytesRead_; }
    [[nodiscard]] const std::string& Path() const noexcept { return path_; }
    // Adds the bytes of every later read to `counter` (for a progress display).
    void CountBytesIn(std::atomic<std::uint64_t>* counter) noexcept { byteCounter_ = counter; }

private:
    bool Refill();
    bool NextInBuffer(std::int32_t& number);
    [[noreturn]] void Fail(std::int64_t line, std::int64_t column, const std::string& text) const;
    // Ends the token being read: its number, or the error that names it.
    std::int32_t EndToken();

    std::string path_;
    std::unique_ptr<std::FILE, FileCloser> file_;
    std::vector<unsigned char> buffer_;
    std::size_t position_ = 0;
    std::size_t end_ = 0;
    std::uint64_t size_ = 0;
    std::uint64_t bytesRead_ = 0;
    std::atomic<std::uint64_t>* byteCounter_ = nullptr;
    bool atStart_ = true;
    bool eof_ = false;
    bool sawNumber_ = false;
    bool inComment_ = false;
    std::int64_t line_ = 1;
    std::int64_t column_ = 0; // characters of the current line read so far

    // The token being read (it may span buffer refills).
    bool inToken_ = false;
    bool tokenValid_ = true; // digits only, value 0 to 36 so far
    std::int32_t tokenValue_ = 0;
    std::int64_t tokenLine_ = 0;
    std::int64_t tokenColumn_ = 0;
    std::string tokenText_; // its first bytes, for the message
};

} // namespace sim
