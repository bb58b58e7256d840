#pragma once

#include <string>
#include <string_view>

namespace simcli {

// UTF-8 text as the UTF-16 that Windows' wide functions take.
std::wstring Utf16(std::string_view text);

} // namespace simcli
