#include "TextLayout.h"

#include "base/Utf8.h"

#include <algorithm>

namespace simcli {

namespace {

// The words that a line may end after: "S + T" and "S - L" stay together.
std::vector<std::string> Words(std::string_view text)
{
    std::vector<std::string> words;
    bool joinNext = false;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find(' ', start), text.size());
        const std::string_view word = text.substr(start, end - start);
        start = end + 1;
        if (word.empty()) {
            continue;
        }
        const bool operation = word == "+" || word == "-";
        if ((operation || joinNext) && !words.empty()) {
            words.back() += " " + std::string(word);
        } else {
            words.emplace_back(word);
        }
        joinNext = operation;
    }
    return words;
}

// The words after `first` on its line, further lines starting with `indent`.
std::string Fill(std::string first, const std::vector<std::string>& words, const std::string& indent)
{
    std::string text;
    std::string line = std::move(first);
    bool empty = true; // no word on the line yet
    for (const std::string& word : words) {
        if (!empty && sim::Utf8Characters(line) + 1 + sim::Utf8Characters(word) > LineWidth) {
            text += line + "\n";
            line = indent;
            empty = true;
        }
        line += (empty ? "" : " ") + word;
        empty = false;
    }
    return text + line + "\n";
}

} // namespace

std::string Wrap(std::string_view text, std::string_view indent)
{
    return Fill(std::string(indent), Words(text), std::string(indent));
}

std::string HangingParagraph(const std::string& label, std::string_view text, std::size_t column)
{
    const std::string indent(column, ' ');
    const std::size_t width = sim::Utf8Characters(label);
    if (width + 2 > column) {
        return label + "\n" + Fill(indent, Words(text), indent);
    }
    return Fill(label + std::string(column - width, ' '), Words(text), indent);
}

std::string WrapItems(const std::string& head, const std::vector<std::string>& items, std::size_t indent)
{
    return Fill(head, items, std::string(indent, ' '));
}

std::string Join(const std::vector<std::string>& parts, std::string_view separator)
{
    std::string joined;
    for (std::size_t index = 0; index < parts.size(); ++index) {
        if (index > 0) {
            joined += separator;
        }
        joined += parts[index];
    }
    return joined;
}

} // namespace simcli
