#include "SettingCheck.h"

#include "SettingText.h"

#include <utility>
#include <variant>

namespace chancen {

namespace {

// The value of one field, or its refusal, read as kolvarin-sim reads the option.
template <typename Value>
std::optional<Value> Read(
    simcli::SettingKind kind, Setting setting, const std::string& text, std::vector<SettingProblem>& problems)
{
    auto read = simcli::ParseSetting(kind, text);
    if (auto* reason = std::get_if<std::string>(&read)) {
        problems.push_back({setting, std::move(*reason)});
        return std::nullopt;
    }
    return static_cast<Value>(std::get<std::int64_t>(read));
}

} // namespace

CheckedSettings CheckSettings(const SettingTexts& texts)
{
    using simcli::SettingKind;
    CheckedSettings checked;
    auto& problems = checked.problems;
    const auto start = Read<std::int32_t>(SettingKind::Amount, Setting::Start, texts.start, problems);
    const auto target = Read<std::int32_t>(SettingKind::Amount, Setting::Target, texts.target, problems);
    const auto limit = Read<std::int32_t>(SettingKind::Amount, Setting::Limit, texts.limit, problems);
    std::optional<std::int32_t> cap;
    if (!texts.cap.empty()) {
        cap = Read<std::int32_t>(SettingKind::Coups, Setting::Cap, texts.cap, problems);
        if (!cap) {
            return checked;
        }
    }
    if (!start || !target || !limit) {
        return checked;
    }
    const sim::GameSettings game{*start, *target, *limit};
    if (auto problem = simcli::LevelsProblem(game)) {
        // Marked at the level that leaves the 32 bits.
        const std::int64_t targetLevel = std::int64_t{game.start} + game.target;
        const bool targetFits = targetLevel >= sim::LowestBalance && targetLevel <= sim::HighestBalance;
        problems.push_back({targetFits ? Setting::Limit : Setting::Target, std::move(*problem)});
        return checked;
    }
    sim::ExactOptions options;
    options.game = game;
    options.maxCoups = cap;
    checked.options = options;
    return checked;
}

} // namespace chancen
