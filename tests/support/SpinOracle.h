// An independent model of a valid spin file, and the check of the reader against it:
// the numbers read, accepted or refused, and where and how a refusal is told.
//
// The model, from the documents: an optional UTF-8 byte-order mark at the very start;
// lines end at "\n"; "#" starts a comment to the end of its line; the rest of a line
// splits into tokens at spaces, tabs, "\r", "\v", "\f", "," and ";"; each token must be
// the digits of a number 0 to 36. The first token that is not names its line and its
// column, in characters (bytes that do not continue a UTF-8 sequence) counted from 1,
// after the byte-order mark. A file without a number is refused at its end.
#pragma once

#include "play/SpinReader.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace oracle {

struct SpinFileModel {
    std::vector<std::int32_t> numbers; // those read before the refusal, if any
    bool refused = false;
    bool noNumber = false; // refused for holding no number
    std::int64_t line = 0;
    std::int64_t column = 0;
    std::string token; // the refused token's bytes
};

inline bool IsSpinSeparator(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f' || c == ',' || c == ';';
}

inline std::int64_t CharactersIn(std::string_view bytes)
{
    std::int64_t count = 0;
    for (const char c : bytes) {
        count += (static_cast<unsigned char>(c) & 0xC0U) == 0x80U ? 0 : 1;
    }
    return count;
}

// Digits only, and no more than 36 once leading zeros are dropped.
inline std::optional<std::int32_t> SpinNumber(std::string_view token)
{
    for (const char c : token) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
    }
    while (token.size() > 1 && token.front() == '0') {
        token.remove_prefix(1);
    }
    if (token.size() > 2) {
        return std::nullopt;
    }
    const int value = std::stoi(std::string(token));
    return value <= 36 ? std::optional<std::int32_t>(value) : std::nullopt;
}

inline SpinFileModel ModelSpinFile(std::string_view content)
{
    SpinFileModel model;
    if (content.substr(0, 3) == "\xEF\xBB\xBF") {
        content.remove_prefix(3);
    }
    std::int64_t lineNumber = 0;
    std::string_view lastLine;
    while (true) {
        ++lineNumber;
        const std::size_t end = content.find('\n');
        const std::string_view line = content.substr(0, end);
        lastLine = line;
        const std::string_view code = line.substr(0, line.find('#'));
        std::size_t at = 0;
        while (at < code.size()) {
            if (IsSpinSeparator(code[at])) {
                ++at;
                continue;
            }
            std::size_t stop = at;
            while (stop < code.size() && !IsSpinSeparator(code[stop])) {
                ++stop;
            }
            const std::string_view token = code.substr(at, stop - at);
            if (const auto number = SpinNumber(token)) {
                model.numbers.push_back(*number);
            } else {
                model.refused = true;
                model.line = lineNumber;
                model.column = CharactersIn(code.substr(0, at)) + 1;
                model.token = std::string(token);
                return model;
            }
            at = stop;
        }
        if (end == std::string_view::npos) {
            break;
        }
        content.remove_prefix(end + 1);
    }
    if (model.numbers.empty()) {
        model.refused = true;
        model.noNumber = true;
        model.line = lineNumber;
        model.column = CharactersIn(lastLine) + 1;
    }
    return model;
}

// Whether a message is one line a terminal shows as it is: valid UTF-8 (shortest forms,
// no surrogates) without C0 or C1 controls or DEL.
inline bool IsPrintableLine(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size()) {
        const auto lead = static_cast<unsigned char>(text[at]);
        std::uint32_t code = 0;
        std::size_t length = 0;
        if (lead < 0x80U) {
            code = lead;
            length = 1;
        } else if (lead >= 0xC2U && lead <= 0xDFU) {
            code = lead & 0x1FU;
            length = 2;
        } else if (lead >= 0xE0U && lead <= 0xEFU) {
            code = lead & 0x0FU;
            length = 3;
        } else if (lead >= 0xF0U && lead <= 0xF4U) {
            code = lead & 0x07U;
            length = 4;
        } else {
            return false;
        }
        if (at + length > text.size()) {
            return false;
        }
        for (std::size_t i = 1; i < length; ++i) {
            const auto next = static_cast<unsigned char>(text[at + i]);
            if ((next & 0xC0U) != 0x80U) {
                return false;
            }
            code = code << 6U | (next & 0x3FU);
        }
        const std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) || code < 0x20
            || code == 0x7F || (code >= 0x80 && code <= 0x9F)) {
            return false;
        }
        at += length;
    }
    return true;
}

// Writes the bytes to `scratch`, reads them with the reader and compares with the model:
// "" when they agree, else what differs.
inline std::string CheckSpinReader(const std::string& scratch, const std::uint8_t* data, std::size_t size)
{
    const std::string_view content(reinterpret_cast<const char*>(data), size);
    {
        std::FILE* file = std::fopen(scratch.c_str(), "wb");
        // An empty input may come without a buffer: fwrite takes none.
        if (file == nullptr || (size != 0 && std::fwrite(data, 1, size, file) != size) || std::fclose(file) != 0) {
            return "cannot write " + scratch;
        }
    }
    const SpinFileModel model = ModelSpinFile(content);
    std::vector<std::int32_t> numbers;
    std::optional<sim::SpinFileError> error;
    try {
        sim::SpinReader reader(scratch);
        std::int32_t number = 0;
        while (reader.Next(number)) {
            numbers.push_back(number);
        }
    } catch (const sim::SpinFileError& e) {
        error = e;
    }
    if (numbers != model.numbers) {
        return "read " + std::to_string(numbers.size()) + " numbers before the end or the refusal, the model "
            + std::to_string(model.numbers.size());
    }
    if (error.has_value() != model.refused) {
        return model.refused
            ? "accepted, the model refuses it at " + std::to_string(model.line) + ":" + std::to_string(model.column)
            : std::string("refused (") + error->what() + "), the model accepts it";
    }
    if (!error) {
        return "";
    }
    const std::string message = error->what();
    const std::string where = scratch + ":" + std::to_string(model.line) + ":" + std::to_string(model.column) + ": ";
    if (error->Line() != model.line || error->Column() != model.column || message.rfind(where, 0) != 0) {
        return "refused as \"" + message + "\", the model at " + std::to_string(model.line) + ":"
            + std::to_string(model.column);
    }
    if (!IsPrintableLine(message)) {
        return "the message is not one printable line";
    }
    const std::string_view text = std::string_view(message).substr(where.size());
    if (model.noNumber) {
        return text == "die Datei enthält keine Zahl" ? ""
                                                      : "the message \"" + message + "\" for a file without a number";
    }
    const std::string_view open = "„";
    const std::string_view close = "“ ist keine Zahl von 0 bis 36";
    if (text.substr(0, open.size()) != open || text.size() < open.size() + close.size()
        || text.substr(text.size() - close.size()) != close) {
        return "the message \"" + message + "\" for a token";
    }
    // A short token of plain printable ASCII is quoted as it is; a long one is cut.
    const std::string_view quoted = text.substr(open.size(), text.size() - open.size() - close.size());
    bool plain = true;
    for (const char c : model.token) {
        plain = plain && c >= 0x20 && c < 0x7F;
    }
    if (plain && model.token.size() <= 24 && quoted != model.token) {
        return "the token \"" + model.token + "\" quoted as \"" + std::string(quoted) + "\"";
    }
    if (model.token.size() > 24 && quoted.substr(quoted.size() - 3) != "…") {
        return "the long token quoted as \"" + std::string(quoted) + "\" without a mark of the cut";
    }
    return "";
}

} // namespace oracle
