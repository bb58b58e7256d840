#include "report/ReportLines.h"

#include "base/GermanNumbers.h"
#include "base/Utf8.h"

namespace sim {

std::string PadRight(std::string_view text, std::size_t width)
{
    std::string padded(text);
    for (std::size_t n = Utf8Characters(text); n < width; ++n) {
        padded.push_back(' ');
    }
    return padded;
}

std::string PadLeft(std::string_view text, std::size_t width)
{
    std::string padded;
    for (std::size_t n = Utf8Characters(text); n < width; ++n) {
        padded.push_back(' ');
    }
    return padded.append(text);
}

std::string Line(std::string_view label, std::string_view value)
{
    return PadRight(label, LabelWidth) + std::string(value) + "\n";
}

std::string Units(std::int64_t amount)
{
    return GroupedInteger(amount) + " Stücke";
}

std::string SettingsLine(const GameSettings& game)
{
    return "Anfangssaldo " + Units(game.start) + ", Gewinnvorgabe " + Units(game.target) + ", maximaler Verlust "
        + Units(game.limit);
}

std::string Share(double share)
{
    return GermanPercent(share, share > 0.0 && share < 0.0001 ? 4 : 2);
}

} // namespace sim
