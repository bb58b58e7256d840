#include "Console.h"

namespace simcli {

bool WriteText(std::FILE* stream, std::string_view text)
{
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
}

} // namespace simcli
