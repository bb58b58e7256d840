// The command line's checks that need no run: numbers and their ranges, the engine's
// 32-bit range, options given twice, --plot in a build that draws no plots, and the
// help texts made from the command-line definition.
#include "Arguments.h"
#include "HelpText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Words = std::vector<std::string>;

std::string RefusalOf(const Words& words)
{
    try {
        simcli::ParseArguments(words, 1);
    } catch (const simcli::UsageError& error) {
        return error.what();
    }
    return "(accepted)";
}

// The decimal number one above `digits`.
std::string PlusOne(std::string digits)
{
    for (auto letter = digits.rbegin(); letter != digits.rend(); ++letter) {
        if (*letter != '9') {
            ++*letter;
            return digits;
        }
        *letter = '0';
    }
    return "1" + digits;
}

// A value the option takes, and the words a command needs besides its options.
std::string SampleValue(simcli::ValueKind kind)
{
    switch (kind) {
    case simcli::ValueKind::Table:
        return "tabelle.csv";
    case simcli::ValueKind::Chart:
        return "bild.png";
    default:
        return "10";
    }
}

Words CommandWords(const simcli::CommandDefinition& command, simcli::Option without)
{
    Words words{std::string(command.name)};
    if (!command.operands.german.empty()) {
        words.emplace_back("spins.txt");
    }
    for (const simcli::OptionUse& use : command.options) {
        if (use.required && use.option != without) {
            const simcli::OptionDefinition& option = simcli::Definition(use.option);
            words.emplace_back(option.name);
            words.push_back(SampleValue(option.kind));
        }
    }
    return words;
}

TEST(Arguments, RefusesWhatTheEngineCannotPlay)
{
    for (const Words& words : {
             Words{"simulate", "--games", "12x"},
             Words{"simulate", "--start", "+-5"},
             Words{"simulate", "--start", "2147483647", "--target", "1"},
             Words{"simulate", "--start", "-2147483648", "--limit", "1"},
             Words{"backtest", "f.txt", "--start", "-2147483600", "--limit", "100"},
         }) {
        EXPECT_THROW(simcli::ParseArguments(words, 1), simcli::UsageError) << words[1] << " " << words[2];
    }
    EXPECT_EQ(simcli::ParseArguments({"simulate", "--start", "+5"}, 1).simulate.game.start, 5);
}

// A simulated game ends at its first notice: below the loss level by at most a stake
// (7), above the target level by at most a win after a stake (36 - 7), whatever the
// cap. Where the levels do not bound the balance, the cap must: 36 a coup.
TEST(Arguments, SimulateRefusesOnlyBalancesThatCouldLeaveTheRange)
{
    struct Case {
        Words words;
        bool accepted;
    };
    for (const Case& test : {
             Case{{"simulate", "--max-coups", "2147483647"}, true},
             Case{{"simulate", "--start", "2147483618", "--target", "0", "--max-coups", "2147483647"}, true},
             Case{{"simulate", "--start", "2147483619", "--target", "0"}, false},
             Case{{"simulate", "--start", "2147483000", "--target", "619", "--limit", "0"}, false},
             Case{{"simulate", "--start", "-2147483641", "--limit", "0", "--max-coups", "2147483647"}, true},
             Case{{"simulate", "--start", "-2147483642", "--limit", "0"}, false},
             Case{{"simulate", "--start", "-2147483000", "--target", "0", "--limit", "642"}, false},
             // A start beyond a level ends the game on its first coup, which moves no balance.
             Case{{"simulate", "--start", "2147483647", "--target", "-1", "--max-coups", "2147483647"}, true},
             Case{{"simulate", "--start", "-2147483648", "--limit", "-1", "--max-coups", "2147483647"}, true},
             // 100 below the top: 2 coups of 36; 48 above the bottom: 1 coup.
             Case{{"simulate", "--start", "2147483547", "--target", "80", "--max-coups", "2"}, true},
             Case{{"simulate", "--start", "2147483547", "--target", "80", "--max-coups", "3"}, false},
             Case{{"simulate", "--start", "-2147483600", "--limit", "45", "--max-coups", "1"}, true},
             Case{{"simulate", "--start", "-2147483600", "--limit", "45", "--max-coups", "2"}, false},
             // A backtest checks each coup as it plays it.
             Case{{"backtest", "f.txt", "--start", "2147483647", "--target", "0"}, true},
         }) {
        std::string words;
        for (const std::string& word : test.words) {
            words += " " + word;
        }
        SCOPED_TRACE(words);
        const std::string refusal = RefusalOf(test.words);
        if (test.accepted) {
            EXPECT_EQ(refusal, "(accepted)");
        } else {
            EXPECT_NE(refusal.find("können den Saldo aus dem Zahlenbereich führen"), std::string::npos) << refusal;
        }
    }
}

// Each numeric option takes the highest number of its range and refuses the next,
// which the message names with the range; the help states the same range.
TEST(Arguments, NumbersEndAtTheirUpperBound)
{
    struct Case {
        Words words; // the command, then the option
        std::string highest;
    };
    for (const Case& test : {
             Case{{"simulate", "--threads"}, "1024"},
             Case{{"simulate", "--games"}, "9223372036854775807"},
             Case{{"simulate", "--seed"}, "18446744073709551615"},
             Case{{"exact", "--max-coups"}, "2147483647"},
             Case{{"sweep", "--threads"}, "1024"},
         }) {
        const std::string option = test.words[1];
        SCOPED_TRACE(option);
        Words words = test.words;
        if (words[0] == "sweep") {
            words.insert(words.end() - 1, {"--targets", "10", "--limits", "10"});
        }
        words.push_back(test.highest);
        EXPECT_EQ(RefusalOf(words), "(accepted)");
        const std::string above = PlusOne(test.highest);
        words.back() = above;
        const std::string lowest = option == "--seed" ? "0" : "1";
        EXPECT_EQ(RefusalOf(words),
            "Option " + option + ": „" + above + "“ ist keine ganze Zahl von " + lowest + " bis " + test.highest);
        const std::string help = simcli::HelpText(simcli::ParseArguments({words[0], "--help"}, 1).helpTopic);
        EXPECT_NE(help.find(lowest + " bis " + test.highest), std::string::npos) << help;
    }
    EXPECT_EQ(simcli::ParseArguments({"simulate", "--threads", "1024"}, 1).simulate.threads, 1024U);
    EXPECT_EQ(simcli::ParseArguments({"simulate"}, 5000).simulate.threads, 1024U);
}

// A sign before a number is taken alike for a level and for a grid; a grid number
// beyond 32 bits is out of range, not malformed.
TEST(Arguments, GridsReadNumbersAsLevelsDo)
{
    EXPECT_EQ(simcli::ParseArguments({"exact", "--target", "+5"}, 1).exact.game.target, 5);
    const auto sweep = simcli::ParseArguments({"sweep", "--targets", "+5:+10:+5", "--limits", "-5:+5:5"}, 1);
    EXPECT_EQ(sweep.sweep.targets.first, 5);
    EXPECT_EQ(sweep.sweep.targets.Count(), 2);
    EXPECT_EQ(sweep.sweep.limits.first, -5);
    EXPECT_EQ(sweep.sweep.limits.Count(), 3);

    const Words limits{"--limits", "10"};
    struct Case {
        std::string grid;
        std::string refusal;
    };
    for (const Case& test : {
             Case{"+-5:10:5", "Option --targets: „+-5:10:5“ ist kein Raster A:B:SCHRITT aus ganzen Zahlen"},
             Case{"10:50", "Option --targets: „10:50“ ist kein Raster A:B:SCHRITT aus ganzen Zahlen"},
             Case{"1:2:3:4", "Option --targets: „1:2:3:4“ ist kein Raster A:B:SCHRITT aus ganzen Zahlen"},
             Case{"", "Option --targets: „“ ist kein Raster A:B:SCHRITT aus ganzen Zahlen"},
             Case{"10:99999999999:5",
                 "Option --targets: „10:99999999999:5“: 99999999999 liegt außerhalb von -2147483648 bis 2147483647"},
             Case{"-2147483649",
                 "Option --targets: „-2147483649“: -2147483649 liegt außerhalb von -2147483648 bis 2147483647"},
             Case{"50:10:5", "Option --targets: „50:10:5“: Anfang 50 größer als Ende 10"},
             Case{"10:50:0", "Option --targets: „10:50:0“: Schritt 0 muss größer als 0 sein"},
         }) {
        EXPECT_EQ(RefusalOf({"sweep", "--targets", test.grid, "--limits", "10"}), test.refusal);
    }
}

// Every option of every command, given twice, is refused, in either spelling; once
// it is taken.
TEST(Arguments, AnOptionGivenTwiceIsRefused)
{
    for (const simcli::CommandDefinition& command : simcli::Commands()) {
        for (const simcli::OptionUse& use : command.options) {
            const simcli::OptionDefinition& option = simcli::Definition(use.option);
            if (use.option == simcli::Option::Help) {
                continue;
            }
            SCOPED_TRACE(std::string(command.name) + " " + std::string(option.name));
            Words words = CommandWords(command, use.option);
            Words once{std::string(option.name)};
            if (option.kind != simcli::ValueKind::None) {
                once.push_back(SampleValue(option.kind));
            }
            words.insert(words.end(), once.begin(), once.end());
            EXPECT_EQ(RefusalOf(words), "(accepted)");
            const std::string twice = "Option " + std::string(option.name) + " ist doppelt angegeben";
            Words repeated = words;
            repeated.insert(repeated.end(), once.begin(), once.end());
            EXPECT_EQ(RefusalOf(repeated), twice);
            if (option.kind != simcli::ValueKind::None) {
                words.push_back(std::string(option.name) + "=" + SampleValue(option.kind));
                EXPECT_EQ(RefusalOf(words), twice);
            }
        }
    }
}

// exact plays until a notice unless capped; sweep takes its grids and one start.
TEST(Arguments, ExactAndSweepSettings)
{
    const auto exact = simcli::ParseArguments({"exact", "--limit", "80"}, 1);
    EXPECT_EQ(exact.command, simcli::Command::Exact);
    EXPECT_FALSE(exact.exact.maxCoups);
    EXPECT_EQ(exact.exact.game.limit, 80);
    EXPECT_EQ(simcli::ParseArguments({"exact", "--max-coups=300"}, 1).exact.maxCoups, 300);

    const auto sweep = simcli::ParseArguments(
        {"sweep", "--targets", "10:100:10", "--limits=5", "--start", "200", "--csv", "-", "--threads", "3"}, 1);
    EXPECT_EQ(sweep.command, simcli::Command::Sweep);
    EXPECT_EQ(sweep.sweep.targets.Count(), 10);
    EXPECT_EQ(sweep.sweep.limits.first, 5);
    EXPECT_EQ(sweep.sweep.limits.Count(), 1);
    EXPECT_EQ(sweep.sweep.start, 200);
    EXPECT_FALSE(sweep.sweep.maxCoups);
    EXPECT_EQ(sweep.csv, "-");
    EXPECT_EQ(sweep.simulate.threads, 3U);

    EXPECT_TRUE(simcli::ParseArguments({"backtest", "f.txt", "--restart"}, 1).backtest.restart);
}

// A refusal names the command whose help it points at, once the command is known.
TEST(Arguments, RefusalsPointAtTheirCommandsHelp)
{
    struct Case {
        Words words;
        std::string hint;
    };
    for (const Case& test : {
             Case{{}, " (Hilfe: kolvarin-sim --help)"},
             Case{{"spielen"}, " (Hilfe: kolvarin-sim --help)"},
             Case{{"simulate", "--games", "0"}, " (Hilfe: kolvarin-sim simulate --help)"},
             Case{{"backtest"}, " (Hilfe: kolvarin-sim backtest --help)"},
             Case{{"backtest", "f.txt", "--restart", "--through"}, " (Hilfe: kolvarin-sim backtest --help)"},
             Case{{"exact", "--games", "5"}, " (Hilfe: kolvarin-sim exact --help)"},
             Case{{"sweep", "--targets", "1"}, " (Hilfe: kolvarin-sim sweep --help)"},
             Case{{"sweep", "--targets", "1", "--limits", "99999999999"}, " (Hilfe: kolvarin-sim sweep --help)"},
         }) {
        try {
            simcli::ParseArguments(test.words, 1);
            ADD_FAILURE() << "accepted";
        } catch (const simcli::UsageError& error) {
            EXPECT_EQ(simcli::HelpHint(error.Topic()), test.hint) << error.what();
        }
    }
}

TEST(Arguments, HelpNamesItsCommand)
{
    struct Case {
        Words words;
        simcli::Command topic;
    };
    for (const Case& test : {
             Case{{"--help"}, simcli::Command::Help},
             Case{{"help"}, simcli::Command::Help},
             Case{{"help", "sweep"}, simcli::Command::Sweep},
             Case{{"backtest", "-h"}, simcli::Command::Backtest},
             // Help is given whatever else the line holds, up to "--".
             Case{{"exact", "--games", "0", "--help"}, simcli::Command::Exact},
         }) {
        const simcli::Arguments arguments = simcli::ParseArguments(test.words, 1);
        EXPECT_EQ(arguments.command, simcli::Command::Help);
        EXPECT_EQ(arguments.helpTopic, test.topic);
    }
    EXPECT_THROW(simcli::ParseArguments({"help", "spielen"}, 1), simcli::UsageError);
    EXPECT_EQ(simcli::ParseArguments({"backtest", "--", "--help"}, 1).files, Words{"--help"});
}

std::string Normalized(const std::string& text)
{
    std::istringstream words(text);
    std::string normalized;
    for (std::string word; words >> word;) {
        normalized += (normalized.empty() ? "" : " ") + word;
    }
    return normalized;
}

// The options a text mentions: every word starting with "--", up to a character
// that ends an option's name.
std::set<std::string> MentionedOptions(const std::string& text)
{
    std::set<std::string> options;
    for (std::size_t start = text.find("--"); start != std::string::npos; start = text.find("--", start + 2)) {
        if (start > 0 && text[start - 1] != ' ' && text[start - 1] != '[' && text[start - 1] != '\n') {
            continue;
        }
        std::size_t end = start + 2;
        while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) != 0 || text[end] == '-')) {
            ++end;
        }
        options.insert(text.substr(start, end - start));
    }
    return options;
}

// A command's help lists its options with their defaults and mentions no option
// that the command refuses; it names the exit statuses of its own causes.
TEST(Arguments, EachCommandsHelpShowsItsDefinition)
{
    for (const simcli::CommandDefinition& command : simcli::Commands()) {
        SCOPED_TRACE(command.name);
        const std::string help = simcli::HelpText(command.command);
        std::set<std::string> taken;
        for (const simcli::OptionUse& use : command.options) {
            const simcli::OptionDefinition& option = simcli::Definition(use.option);
            taken.emplace(option.name);
            std::string label = "\n  " + std::string(option.alias.empty() ? "" : std::string(option.alias) + ", ")
                + std::string(option.name);
            if (!option.value.german.empty()) {
                label += " " + std::string(option.value.german);
            }
            const std::size_t line = help.find(label + " ");
            ASSERT_NE(line, std::string::npos) << label << "\n" << help;
            const std::string rest = Normalized(help.substr(line, help.find("\n  -", line + 1) - line));
            EXPECT_NE(rest.find(Normalized(std::string(option.summary.german))), std::string::npos) << rest;
            if (!use.fallback.german.empty()) {
                EXPECT_NE(rest.find("(" + std::string(use.fallback.german) + ")"), std::string::npos) << rest;
            }
            for (const simcli::Option other : simcli::ExcludedWith(command.command, use.option)) {
                EXPECT_NE(rest.find(std::string(simcli::Definition(other).name)), std::string::npos) << rest;
            }
        }
        // A spin file's content fails backtest alone.
        EXPECT_EQ(help.find("Spieldatei;") != std::string::npos, command.command == simcli::Command::Backtest);
        for (const std::string& mentioned : MentionedOptions(help)) {
            EXPECT_TRUE(taken.contains(mentioned)) << mentioned << " in the help of " << command.name;
        }
        const std::string normalized = Normalized(help);
        for (const simcli::ExitCause& cause : simcli::ExitCauses()) {
            const bool shown = normalized.find(Normalized(std::string(cause.text.german))) != std::string::npos;
            const bool ours
                = std::find(cause.commands.begin(), cause.commands.end(), command.command) != cause.commands.end();
            EXPECT_EQ(shown, ours) << cause.text.german;
            EXPECT_NE(
                Normalized(simcli::HelpText(simcli::Command::Help)).find(Normalized(std::string(cause.text.german))),
                std::string::npos);
        }
    }
}

// What a setting is after parsing, written as the help writes a default.
std::string Setting(const simcli::Arguments& arguments, simcli::Option option, unsigned cores)
{
    const sim::GameSettings& game = arguments.command == simcli::Command::Simulate ? arguments.simulate.game
        : arguments.command == simcli::Command::Backtest                           ? arguments.backtest.game
                                                                                   : arguments.exact.game;
    const std::optional<std::int32_t> maxCoups = arguments.command == simcli::Command::Simulate
        ? std::optional<std::int32_t>(arguments.simulate.maxCoups)
        : arguments.command == simcli::Command::Sweep ? arguments.sweep.maxCoups
                                                      : arguments.exact.maxCoups;
    switch (option) {
    case simcli::Option::Games:
        return std::to_string(arguments.simulate.games);
    case simcli::Option::MaxCoups:
        return maxCoups ? std::to_string(*maxCoups) : "keine Grenze";
    case simcli::Option::Start:
        return std::to_string(arguments.command == simcli::Command::Sweep ? arguments.sweep.start : game.start);
    case simcli::Option::Target:
        return std::to_string(game.target);
    case simcli::Option::Limit:
        return std::to_string(game.limit);
    case simcli::Option::Seed:
        return std::to_string(arguments.simulate.seed);
    case simcli::Option::Threads:
        return arguments.simulate.threads == cores ? "Anzahl Kerne" : std::to_string(arguments.simulate.threads);
    default:
        return "(no setting)";
    }
}

// The defaults the help names are those a command line without the option gets.
TEST(Arguments, DefaultsInTheHelpAreTheDefaults)
{
    constexpr unsigned Cores = 3;
    for (const simcli::CommandDefinition& command : simcli::Commands()) {
        const simcli::Arguments arguments = simcli::ParseArguments(CommandWords(command, simcli::Option::Help), Cores);
        for (const simcli::OptionUse& use : command.options) {
            if (!use.fallback.german.empty()) {
                EXPECT_EQ(Setting(arguments, use.option, Cores), use.fallback.german)
                    << command.name << " " << simcli::Definition(use.option).name;
            }
        }
    }
}

TEST(Arguments, PlotWithoutChartsIsAUsageError)
{
    const Words words{"simulate", "--plot", "bild.png"};
    EXPECT_EQ(simcli::ParseArguments(words, 1, true).plot, "bild.png");
    try {
        simcli::ParseArguments(words, 1, false);
        ADD_FAILURE() << "--plot accepted without charts";
    } catch (const simcli::UsageError& error) {
        EXPECT_EQ(std::string(error.what()), "Option --plot: dieser Build zeichnet keine Diagramme");
    }
    for (const simcli::Command topic :
        {simcli::Command::Help, simcli::Command::Simulate, simcli::Command::Backtest, simcli::Command::Sweep}) {
        EXPECT_EQ(Normalized(simcli::HelpText(topic, true)).find("zeichnet keine Diagramme"), std::string::npos);
        EXPECT_NE(Normalized(simcli::HelpText(topic, false)).find("zeichnet keine Diagramme"), std::string::npos);
    }
}

} // namespace
