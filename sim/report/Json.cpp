#include "report/Json.h"

#include "base/Utf8.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace sim {

std::string JsonString(std::string_view text)
{
    std::string json = "\"";
    while (!text.empty()) {
        const std::size_t length = Utf8SequenceLength(text);
        const auto byte = static_cast<unsigned char>(text[0]);
        if (length == 0) {
            json += "\\ufffd";
            text.remove_prefix(1);
            continue;
        }
        if (byte == '"' || byte == '\\') {
            json.push_back('\\');
            json.push_back(static_cast<char>(byte));
        } else if (byte < 0x20U) {
            std::array<char, 8> escaped{};
            std::snprintf(escaped.data(), escaped.size(), "\\u%04x", static_cast<unsigned>(byte));
            json += escaped.data();
        } else {
            json += text.substr(0, length);
        }
        text.remove_prefix(length);
    }
    json.push_back('"');
    return json;
}

std::string JsonNumber(std::optional<double> value)
{
    if (!value || !std::isfinite(*value)) {
        return "null";
    }
    std::array<char, 32> text{};
    const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), *value);
    return error == std::errc{} ? std::string(text.data(), end) : "null";
}

std::string JsonNumber(std::int64_t value)
{
    return std::to_string(value);
}

std::string JsonNumber(std::uint64_t value)
{
    return std::to_string(value);
}

} // namespace sim
