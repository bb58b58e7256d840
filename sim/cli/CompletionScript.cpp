#include "CompletionScript.h"

#include "CommandLine.h"
#include "TextLayout.h"

#include <map>
#include <string_view>
#include <vector>

namespace simcli {

namespace {

// The file-name endings offered for a value, or none for a value that is no file.
std::vector<std::string_view> Extensions(ValueKind kind)
{
    switch (kind) {
    case ValueKind::Table:
        return {".csv"};
    case ValueKind::Chart:
        return {".png", ".svg"};
    default:
        return {};
    }
}

// The `case "$prev"` arms: what follows an option that takes a value.
std::string ValueArms()
{
    std::map<std::vector<std::string>, std::vector<std::string>> arms; // action's lines → option names
    for (const OptionDefinition& option : Options()) {
        if (option.kind == ValueKind::None) {
            continue;
        }
        std::vector<std::string> action;
        const std::vector<std::string_view> extensions = Extensions(option.kind);
        if (!extensions.empty()) {
            std::string files = "_kolvarin_sim_files \"$cur\"";
            for (const std::string_view extension : extensions) {
                files += " " + std::string(extension);
            }
            action.push_back(files);
        }
        if (option.kind == ValueKind::Table) {
            action.emplace_back("[[ -z $cur || $cur == - ]] && COMPREPLY+=(-)");
        }
        action.emplace_back("return"); // after a number nothing is offered
        arms[action].emplace_back(option.name);
    }
    std::string text;
    for (const auto& [action, names] : arms) {
        text += "        " + Join(names, "|") + ")\n";
        for (const std::string& line : action) {
            text += "            " + line + "\n";
        }
        text += "            ;;\n";
    }
    return text;
}

std::string CommandArms()
{
    std::string text;
    for (const CommandDefinition& command : Commands()) {
        std::vector<std::string> names;
        for (const OptionUse& use : command.options) {
            names.emplace_back(Definition(use.option).name);
        }
        text += "    " + std::string(command.name) + ")\n        options='" + Join(names, " ") + "'\n";
        text += std::string("        operands=") + (command.operands.english.empty() ? "false" : "true") + "\n";
        text += "        ;;\n";
    }
    return text;
}

std::string CommandNames()
{
    std::vector<std::string> names;
    for (const CommandDefinition& command : Commands()) {
        names.emplace_back(command.name);
    }
    return Join(names, " ");
}

} // namespace

std::string CompletionScript()
{
    return "# bash completion for kolvarin-sim -*- shell-script -*-\n"
           "# Made from the program's command-line definition; each option is offered once.\n"
           "\n"
           "# Appends to COMPREPLY the folders and the files whose names end in one of the\n"
           "# given endings, in any case.\n"
           "_kolvarin_sim_files()\n"
           "{\n"
           "    local cur=$1 name lower ending\n"
           "    shift\n"
           "    compopt -o filenames 2>/dev/null\n"
           "    while IFS= read -r name; do\n"
           "        if [[ -d $name ]]; then\n"
           "            COMPREPLY+=(\"$name\")\n"
           "            continue\n"
           "        fi\n"
           "        lower=${name,,}\n"
           "        for ending; do\n"
           "            if [[ $lower == *\"$ending\" ]]; then\n"
           "                COMPREPLY+=(\"$name\")\n"
           "                break\n"
           "            fi\n"
           "        done\n"
           "    done < <(compgen -f -- \"$cur\")\n"
           "}\n"
           "\n"
           "_kolvarin_sim()\n"
           "{\n"
           "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}\n"
           "    # bash splits \"--plot=x\" into \"--plot\", \"=\" and \"x\".\n"
           "    if [[ $cur == = ]]; then\n"
           "        cur=''\n"
           "    elif [[ $prev == = ]] && ((COMP_CWORD > 2)); then\n"
           "        prev=${COMP_WORDS[COMP_CWORD - 2]}\n"
           "    fi\n"
           "    local commands='"
        + CommandNames()
        + "'\n"
          "    COMPREPLY=()\n"
          "    if ((COMP_CWORD == 1)); then\n"
          "        mapfile -t COMPREPLY < <(compgen -W \"$commands help --help\" -- \"$cur\")\n"
          "        return\n"
          "    fi\n"
          "    local options operands\n"
          "    case ${COMP_WORDS[1]} in\n"
        + CommandArms()
        + "    help)\n"
          "        ((COMP_CWORD == 2)) && mapfile -t COMPREPLY < <(compgen -W \"$commands\" -- \"$cur\")\n"
          "        return\n"
          "        ;;\n"
          "    *)\n"
          "        return\n"
          "        ;;\n"
          "    esac\n"
          "    local word index ended=false\n"
          "    for ((index = 2; index < COMP_CWORD; index++)); do\n"
          "        [[ ${COMP_WORDS[index]} == -- ]] && ended=true\n"
          "    done\n"
          "    if ! $ended; then\n"
          "        case $prev in\n"
        + ValueArms()
        + "        esac\n"
          "        if [[ $cur == -* ]]; then\n"
          "            # The options not given yet.\n"
          "            local option remaining=()\n"
          "            for option in $options; do\n"
          "                for ((index = 2; index < COMP_CWORD; index++)); do\n"
          "                    word=${COMP_WORDS[index]}\n"
          "                    [[ $word == \"$option\" || $word == \"$option=\"* ]] && continue 2\n"
          "                done\n"
          "                remaining+=(\"$option\")\n"
          "            done\n"
          "            mapfile -t COMPREPLY < <(compgen -W \"${remaining[*]}\" -- \"$cur\")\n"
          "            return\n"
          "        fi\n"
          "    fi\n"
          "    if $operands; then\n"
          "        compopt -o filenames 2>/dev/null\n"
          "        mapfile -t COMPREPLY < <(compgen -f -- \"$cur\")\n"
          "    fi\n"
          "} &&\n"
          "    complete -F _kolvarin_sim kolvarin-sim\n";
}

} // namespace simcli
