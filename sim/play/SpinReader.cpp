#include "play/SpinReader.h"

#include "base/PrintableText.h"
#include "base/SystemError.h"
#include "base/Utf8.h"

#include <array>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace sim {

namespace {

constexpr std::size_t BufferSize = std::size_t{1} << 18U;
constexpr std::size_t TokenTextShown = 24; // bytes of a bad token quoted in the message
constexpr std::int32_t HighestNumber = 36;

enum class ByteClass : std::uint8_t { Token, Separator, LineEnd, Comment };

constexpr std::array<ByteClass, 256> MakeByteClasses()
{
    std::array<ByteClass, 256> classes{};
    for (auto& entry : classes) {
        entry = ByteClass::Token;
    }
    for (const char separator : {' ', '\t', '\r', '\v', '\f', ',', ';'}) {
        classes[static_cast<unsigned char>(separator)] = ByteClass::Separator;
    }
    classes['\n'] = ByteClass::LineEnd;
    classes['#'] = ByteClass::Comment;
    return classes;
}

constexpr std::array<ByteClass, 256> ByteClasses = MakeByteClasses();

std::string OpenFailure(const std::string& path, int error)
{
    switch (error) {
    case ENOENT:
        return path + ": Datei nicht gefunden";
    case EACCES:
        return path + ": keine Leseberechtigung";
    case EISDIR:
        return path + ": ist ein Ordner, keine Datei";
    default:
        return path + ": lässt sich nicht öffnen (" + SystemErrorText(error) + ")";
    }
}

} // namespace

SpinFileError::SpinFileError(const std::string& file, std::int64_t line, std::int64_t column, const std::string& text)
    : std::runtime_error(file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + text)
    , line_(line)
    , column_(column)
{
}

SpinReader::SpinReader(std::string path)
    : path_(std::move(path))
    , buffer_(BufferSize)
{
    if (path_ == StandardInput) {
        // A copy of the descriptor, so that closing the reader leaves standard input open.
        const int descriptor = ::dup(::fileno(stdin));
        file_.reset(descriptor < 0 ? nullptr : ::fdopen(descriptor, "rb"));
        path_ = StandardInputName;
    } else {
        file_.reset(std::fopen(path_.c_str(), "rb"));
    }
    if (!file_) {
        throw SpinFileOpenError(OpenFailure(path_, errno));
    }
    struct stat info { };
    if (::fstat(::fileno(file_.get()), &info) != 0) {
        throw SpinFileOpenError(OpenFailure(path_, errno));
    }
    if (S_ISDIR(info.st_mode)) {
        throw SpinFileOpenError(OpenFailure(path_, EISDIR));
    }
    size_ = S_ISREG(info.st_mode) ? static_cast<std::uint64_t>(info.st_size) : 0;
    // The reader has its own buffer; the stream's would only add a copy.
    std::setvbuf(file_.get(), nullptr, _IONBF, 0);
}

bool SpinReader::Refill()
{
    if (eof_) {
        return false;
    }
    end_ = std::fread(buffer_.data(), 1, buffer_.size(), file_.get());
    position_ = 0;
    bytesRead_ += end_;
    if (byteCounter_ != nullptr) {
        byteCounter_->fetch_add(end_, std::memory_order_relaxed);
    }
    if (end_ < buffer_.size()) {
        if (std::ferror(file_.get()) != 0) {
            Fail(line_, column_ + 1, "Lesefehler (" + SystemErrorText(errno) + ")");
        }
        eof_ = true;
    }
    if (atStart_) {
        atStart_ = false;
        if (end_ >= 3 && buffer_[0] == 0xEF && buffer_[1] == 0xBB && buffer_[2] == 0xBF) {
            position_ = 3; // the byte-order mark
        }
    }
    return position_ < end_;
}

// The common case without the general state machine: plain separators, then a
// number of one or two digits that ends inside the buffer. Anything else is left to
// the general loop, at the first byte that is not a plain separator.
bool SpinReader::NextInBuffer(std::int32_t& number)
{
    const unsigned char* data = buffer_.data();
    std::size_t at = position_;
    while (at < end_) {
        const ByteClass byteClass = ByteClasses[data[at]];
        if (byteClass == ByteClass::Separator) {
            ++column_; // separators are ASCII: one byte, one character
        } else if (byteClass == ByteClass::LineEnd) {
            ++line_;
            column_ = 0;
        } else {
            break;
        }
        ++at;
    }
    position_ = at;
    if (end_ - at < 3) {
        return false;
    }
    const auto first = static_cast<unsigned>(data[at] - '0');
    const auto second = static_cast<unsigned>(data[at + 1] - '0');
    if (first > 9) {
        return false;
    }
    // One or two digits, chosen without a branch: the mix is random in a real file.
    const bool twoDigits = second <= 9;
    const unsigned value = twoDigits ? first * 10 + second : first;
    const std::size_t length = twoDigits ? 2 : 1;
    if (value > static_cast<unsigned>(HighestNumber) || ByteClasses[data[at + length]] == ByteClass::Token) {
        return false;
    }
    number = static_cast<std::int32_t>(value);
    position_ = at + length; // the byte after the number is read by the next call
    column_ += static_cast<std::int64_t>(length);
    sawNumber_ = true;
    return true;
}

void SpinReader::Fail(std::int64_t line, std::int64_t column, const std::string& text) const
{
    throw SpinFileError(path_, line, column, text);
}

std::int32_t SpinReader::EndToken()
{
    inToken_ = false;
    if (!tokenValid_) {
        Fail(tokenLine_, tokenColumn_,
            "„" + PrintableText(tokenText_, TokenTextShown) + "“ ist keine Zahl von 0 bis 36");
    }
    sawNumber_ = true;
    return tokenValue_;
}

bool SpinReader::Next(std::int32_t& number)
{
    if (!inToken_ && !inComment_ && NextInBuffer(number)) {
        return true;
    }
    while (true) {
        if (position_ == end_ && !Refill()) {
            if (inToken_) {
                number = EndToken();
                return true;
            }
            if (!sawNumber_) {
                Fail(line_, column_ + 1, "die Datei enthält keine Zahl");
            }
            return false;
        }
        const unsigned char byte = buffer_[position_++];
        if (inComment_) {
            // Still counted: a file that ends in a comment is refused at its very end.
            if (byte == '\n') {
                inComment_ = false;
                ++line_;
                column_ = 0;
            } else if (!IsContinuationByte(byte)) {
                ++column_;
            }
            continue;
        }
        // Columns count characters: every byte but a UTF-8 continuation byte.
        if (!IsContinuationByte(byte)) {
            ++column_;
        }
        const ByteClass byteClass = ByteClasses[byte];
        if (byteClass == ByteClass::Token) {
            if (!inToken_) {
                inToken_ = true;
                tokenValid_ = true;
                tokenValue_ = 0;
                tokenLine_ = line_;
                // A token that starts with a stray continuation byte starts on a
                // character of its own.
                tokenColumn_ = column_ + (IsContinuationByte(byte) ? 1 : 0);
                tokenText_.clear();
            }
            if (tokenText_.size() <= TokenTextShown) {
                tokenText_.push_back(static_cast<char>(byte));
            }
            if (byte >= '0' && byte <= '9') {
                tokenValue_ = tokenValue_ * 10 + (byte - '0');
                tokenValid_ = tokenValid_ && tokenValue_ <= HighestNumber;
                if (tokenValue_ > HighestNumber) {
                    tokenValue_ = HighestNumber + 1; // no overflow on long digit runs
                }
            } else {
                tokenValid_ = false;
            }
            continue;
        }
        if (byteClass == ByteClass::LineEnd) {
            ++line_;
            column_ = 0;
        } else if (byteClass == ByteClass::Comment) {
            inComment_ = true;
        }
        if (inToken_) {
            number = EndToken();
            return true;
        }
    }
}

} // namespace sim
