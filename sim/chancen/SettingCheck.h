// The window's settings checked as kolvarin-sim's command line checks them: each text
// goes through the command line's own parser, with the same bounds and reasons.
#pragma once

#include "exact/Exact.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace chancen {

enum class Setting : std::uint8_t { Start, Target, Limit, Cap };

// The texts of the four fields; an empty cap means no cap.
struct SettingTexts {
    std::string start;
    std::string target;
    std::string limit;
    std::string cap;
};

struct SettingProblem {
    Setting setting;
    std::string reason; // German, without the option's name
};

struct CheckedSettings {
    std::optional<sim::ExactOptions> options; // none while a problem stands
    std::vector<SettingProblem> problems;
};

CheckedSettings CheckSettings(const SettingTexts& texts);

} // namespace chancen
