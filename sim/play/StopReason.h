// Why a game ended, with the names the reports, the histograms and the plots use.
#pragma once

#include "GameState.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace sim {

// The target notice, the loss notice (target first when both are reported), the coup
// cap of a simulation, or the end of a spin file.
enum class StopReason : std::uint8_t { Target, Limit, Cap, End };

struct StopReasonNames {
    StopReason reason;
    std::string_view key; // in JSON
    std::string_view text; // German, as in the report
};

// Every reason once, in the order of the reports.
inline constexpr std::array<StopReasonNames, 4> StopReasons{{
    {StopReason::Target, "target", "Gewinnziel erreicht"},
    {StopReason::Limit, "limit", "Verlustgrenze erreicht"},
    {StopReason::Cap, "cap", "Coup-Grenze erreicht"},
    {StopReason::End, "end", "Dateiende erreicht"},
}};
inline constexpr std::size_t StopReasonCount = StopReasons.size();

constexpr std::size_t IndexOf(StopReason reason) noexcept
{
    return static_cast<std::size_t>(reason);
}

constexpr std::string_view ReasonKey(StopReason reason) noexcept
{
    return StopReasons[IndexOf(reason)].key;
}

constexpr std::string_view ReasonText(StopReason reason) noexcept
{
    return StopReasons[IndexOf(reason)].text;
}

// A simulated game ends at a notice or at the cap, a played file at a notice or at
// its end.
enum class GameKind : std::uint8_t { Simulated, File };

constexpr bool CanEnd(GameKind kind, StopReason reason) noexcept
{
    return reason != (kind == GameKind::Simulated ? StopReason::End : StopReason::Cap);
}

constexpr StopReason NoticeOf(TCoupResult result) noexcept
{
    return result.TargetReached ? StopReason::Target : StopReason::Limit;
}

constexpr bool HasNotice(TCoupResult result) noexcept
{
    return result.TargetReached || result.LossLimitReached;
}

} // namespace sim
