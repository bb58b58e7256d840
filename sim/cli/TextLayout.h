// Word wrapping of the help texts (lines of at most LineWidth characters, each UTF-8
// character one column), and joining.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace simcli {

inline constexpr std::size_t LineWidth = 79;

// `text` wrapped, every line starting with `indent`; ends with a newline.
std::string Wrap(std::string_view text, std::string_view indent);

// `label` then `text` from column `column`, its further lines indented as far; a label
// that reaches the column stands on its own line.
std::string HangingParagraph(const std::string& label, std::string_view text, std::size_t column);

// `head` (ending in a space) followed by the items, which are not broken, the further
// lines indented by `indent` columns.
std::string WrapItems(const std::string& head, const std::vector<std::string>& items, std::size_t indent);

// The parts with `separator` between them.
std::string Join(const std::vector<std::string>& parts, std::string_view separator);

} // namespace simcli
