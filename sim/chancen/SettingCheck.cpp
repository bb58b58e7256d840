#include "SettingCheck.h"

#include "Arguments.h"

#include <string_view>
#include <utility>

namespace chancen {

namespace {

constexpr std::string_view OptionPrefix = "Option ";

// The option a setting is given to kolvarin-sim as.
std::string_view OptionOf(Setting setting)
{
    switch (setting) {
    case Setting::Start:
        return "--start";
    case Setting::Target:
        return "--target";
    case Setting::Limit:
        return "--limit";
    case Setting::Cap:
        break;
    }
    return "--max-coups";
}

// The words of `kolvarin-sim exact` for the settings; "--name=value", so that no text
// is read as an option of its own.
std::vector<std::string> ExactWords(const std::vector<std::pair<Setting, std::string>>& settings)
{
    std::vector<std::string> words{"exact"};
    for (const auto& [setting, text] : settings) {
        words.push_back(std::string(OptionOf(setting)) + "=" + text);
    }
    return words;
}

// "Option --start: „x“ ist keine ganze Zahl …" -> "„x“ ist keine ganze Zahl …".
std::string WithoutOption(const std::string& message)
{
    if (message.starts_with(OptionPrefix)) {
        if (const auto colon = message.find(": "); colon != std::string::npos) {
            return message.substr(colon + 2);
        }
    }
    return message;
}

// The setting's own refusal, checked alone; none when its text is a valid value.
std::optional<std::string> OwnProblem(Setting setting, const std::string& text)
{
    try {
        (void)simcli::ParseArguments(ExactWords({{setting, text}}), 1, false);
    } catch (const simcli::UsageError& error) {
        const std::string message = error.what();
        if (message.starts_with(OptionPrefix)) {
            return WithoutOption(message);
        }
        // A refusal of the combination with the other defaults: checked with all settings.
    }
    return std::nullopt;
}

} // namespace

CheckedSettings CheckSettings(const SettingTexts& texts)
{
    std::vector<std::pair<Setting, std::string>> given{
        {Setting::Start, texts.start}, {Setting::Target, texts.target}, {Setting::Limit, texts.limit}};
    if (!texts.cap.empty()) {
        given.emplace_back(Setting::Cap, texts.cap);
    }
    CheckedSettings checked;
    for (const auto& [setting, text] : given) {
        if (auto problem = OwnProblem(setting, text)) {
            checked.problems.push_back({setting, std::move(*problem)});
        }
    }
    if (!checked.problems.empty()) {
        return checked;
    }
    try {
        checked.options = simcli::ParseArguments(ExactWords(given), 1, false).exact;
    } catch (const simcli::UsageError& error) {
        // Each value alone is valid: a level of start and target or limit is out of range.
        const sim::GameSettings game{std::stoi(texts.start), std::stoi(texts.target), std::stoi(texts.limit)};
        const std::int64_t targetLevel = std::int64_t{game.start} + game.target;
        const bool targetFits = targetLevel >= sim::LowestBalance && targetLevel <= sim::HighestBalance;
        checked.problems.push_back({targetFits ? Setting::Limit : Setting::Target, WithoutOption(error.what())});
    }
    return checked;
}

} // namespace chancen
