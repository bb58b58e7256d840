#include "Arguments.h"

#include <set>
#include <string_view>
#include <utility>

namespace simcli {

namespace {

// "simulate, backtest, exact oder sweep"
std::string CommandList()
{
    std::string list;
    const auto commands = Commands();
    for (std::size_t index = 0; index < commands.size(); ++index) {
        if (index > 0) {
            list += index + 1 == commands.size() ? " oder " : ", ";
        }
        list += commands[index].name;
    }
    return list;
}

Command CommandNamed(const std::string& name)
{
    for (const CommandDefinition& definition : Commands()) {
        if (definition.name == name) {
            return definition.command;
        }
    }
    throw UsageError("unbekannter Befehl „" + name + "“: " + CommandList());
}

bool IsOption(std::string_view word, Scope scope)
{
    const OptionDefinition* option = FindOption(word);
    return option != nullptr && option->scope == scope;
}

bool AsksForHelp(const std::vector<std::string>& words)
{
    for (const std::string& word : words) {
        if (word == "--") {
            return false;
        }
        if (IsOption(word, Scope::Everywhere)) {
            return true;
        }
    }
    return false;
}

std::string OptionWithValue(const OptionDefinition& option)
{
    return std::string(option.name) + (option.value.german.empty() ? "" : " " + std::string(option.value.german));
}

// One command's words after its name, option by option against its definition.
class Parser {
public:
    Parser(const CommandDefinition& command, unsigned cores, const BuildFeatures& build)
        : command_(command)
        , build_(build)
        , settings_(command.defaults(cores))
    {
    }

    Settings Parse(const std::vector<std::string>& words)
    {
        bool optionsEnded = false;
        for (std::size_t next = 1; next < words.size();) {
            std::string word = words[next++];
            if (optionsEnded || word.size() < 2 || word[0] != '-') {
                Operand(word);
                continue;
            }
            if (word == "--") {
                optionsEnded = true;
                continue;
            }
            std::optional<std::string> value;
            if (const auto equals = word.find('='); equals != std::string::npos) {
                value = word.substr(equals + 1);
                word.resize(equals);
            }
            const OptionDefinition& option = Known(word);
            if (option.kind == ValueKind::None) {
                if (value) {
                    throw UsageError("Option " + word + " nimmt keinen Wert");
                }
            } else if (!value) {
                if (next >= words.size()) {
                    throw UsageError("Option " + word + " braucht einen Wert");
                }
                value = words[next++];
            }
            FindUse(command_.command, option)->store(settings_, option, value.value_or(""), build_);
        }
        Finish();
        return std::move(settings_);
    }

private:
    void Operand(const std::string& word)
    {
        if (command_.operand == nullptr) {
            throw UsageError(std::string(command_.name) + " liest keine Datei: „" + word + "“");
        }
        command_.operand(settings_, word);
        ++operands_;
    }

    // The option of this command named by `word`, given for the first time.
    const OptionDefinition& Known(const std::string& word)
    {
        const OptionDefinition* option = FindOption(word);
        if (option == nullptr) {
            throw UsageError("unbekannte Option „" + word + "“");
        }
        if (FindUse(command_.command, *option) == nullptr) {
            throw UsageError("Option " + word + " gilt nicht für " + std::string(command_.name));
        }
        if (!given_.insert(option->name).second) {
            throw UsageError("Option " + std::string(option->name) + " ist doppelt angegeben");
        }
        return *option;
    }

    // What the definition asks of the whole command line.
    void Finish()
    {
        const std::string name(command_.name);
        if (command_.operand != nullptr && operands_ == 0) {
            throw UsageError(name + " braucht mindestens eine Datei");
        }
        std::vector<std::string> missing;
        for (const OptionDefinition* option : OptionsOf(command_.command)) {
            const OptionUse* use = FindUse(command_.command, *option);
            if (use == nullptr || !given_.contains(option->name)) {
                continue;
            }
            if (!use->details.excludes.empty() && given_.contains(use->details.excludes)) {
                throw UsageError(std::string(option->name) + " und " + std::string(use->details.excludes)
                    + " schließen einander aus");
            }
            if (!use->details.needs.empty() && !given_.contains(use->details.needs)) {
                throw UsageError(std::string(option->name) + " gilt nur mit " + std::string(use->details.needs));
            }
        }
        for (const OptionDefinition* option : OptionsOf(command_.command)) {
            const OptionUse* use = FindUse(command_.command, *option);
            if (use != nullptr && use->details.required && !given_.contains(option->name)) {
                missing.push_back(OptionWithValue(*option));
            }
        }
        if (!missing.empty()) {
            std::string list;
            for (const std::string& option : missing) {
                list += (list.empty() ? "" : " und ") + option;
            }
            throw UsageError(name + " braucht " + list);
        }
        command_.check(settings_);
    }

    const CommandDefinition& command_;
    BuildFeatures build_;
    Settings settings_;
    std::set<std::string_view> given_;
    std::size_t operands_ = 0;
};

} // namespace

Request ParseArguments(const std::vector<std::string>& words, unsigned cores, const BuildFeatures& build)
{
    if (words.empty()) {
        throw UsageError("Befehl fehlt: " + CommandList());
    }
    const std::string& first = words.front();
    if (IsOption(first, Scope::Everywhere)) {
        return HelpRequest{};
    }
    if (IsOption(first, Scope::Alone)) {
        if (words.size() > 1) {
            throw UsageError(first + " steht allein");
        }
        return VersionRequest{};
    }
    if (first == "help") {
        // "help BEFEHL" as "BEFEHL --help".
        if (words.size() > 2) {
            throw UsageError("help nennt höchstens einen Befehl");
        }
        return HelpRequest{words.size() == 2 ? CommandNamed(words[1]) : Command::Help};
    }
    const Command command = CommandNamed(first);
    if (AsksForHelp(words)) {
        return HelpRequest{command};
    }
    try {
        Settings settings = Parser(Definition(command), cores, build).Parse(words);
        return std::visit([](auto& parsed) -> Request { return std::move(parsed); }, settings);
    } catch (const UsageError& error) {
        throw UsageError(error.what(), command);
    }
}

Command CommandOf(const Request& request)
{
    return std::visit(
        [](const auto& settings) {
            using Type = std::decay_t<decltype(settings)>;
            if constexpr (std::is_same_v<Type, HelpRequest> || std::is_same_v<Type, VersionRequest>) {
                return Command::Help;
            } else {
                return Type::command;
            }
        },
        request);
}

} // namespace simcli
