// The command line's checks that need no run: numbers and their ranges, the engine's
// 32-bit range, options given twice or without the options they need, --plot in a
// build that draws no plots or no SVG, and the help texts made from the definition.
#include "Arguments.h"
#include "HelpText.h"
#include "SettingText.h"
#include "report/ExactReport.h"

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

std::string RefusalOf(const Words& words, const simcli::BuildFeatures& build = {})
{
    try {
        simcli::ParseArguments(words, 1, build);
    } catch (const simcli::UsageError& error) {
        return error.what();
    }
    return "(accepted)";
}

template <typename Settings> Settings Parsed(const Words& words, unsigned cores = 1)
{
    return std::get<Settings>(simcli::ParseArguments(words, cores));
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

// A value the option takes.
std::string SampleValue(simcli::ValueKind kind)
{
    switch (kind) {
    case simcli::ValueKind::Table:
        return "tabelle.csv";
    case simcli::ValueKind::Chart:
        return "bild.png";
    case simcli::ValueKind::Choice:
        return "de";
    default:
        return "10";
    }
}

Words OptionWords(const simcli::OptionDefinition& option)
{
    Words words{std::string(option.name)};
    if (option.kind != simcli::ValueKind::None) {
        words.push_back(SampleValue(option.kind));
    }
    return words;
}

// The words a command needs besides the option `with`, which it takes: its file, its
// required options and those `with` needs.
Words CommandWords(const simcli::CommandDefinition& command, const simcli::OptionDefinition* with)
{
    Words words{std::string(command.name)};
    if (command.operand != nullptr) {
        words.emplace_back("spins.txt");
    }
    for (const simcli::OptionDefinition* option : simcli::OptionsOf(command.command)) {
        const simcli::OptionUse* use = simcli::FindUse(command.command, *option);
        const simcli::OptionUse* withUse = with == nullptr ? nullptr : simcli::FindUse(command.command, *with);
        const bool needed = withUse != nullptr && withUse->details.needs == option->name;
        if (use != nullptr && option != with && (use->details.required || needed)) {
            const Words more = OptionWords(*option);
            words.insert(words.end(), more.begin(), more.end());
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
    EXPECT_EQ(Parsed<simcli::SimulateSettings>({"simulate", "--start", "+5"}).run.game.start, 5);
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
    // The figures of the refusal are grouped as every German number.
    EXPECT_EQ(RefusalOf({"simulate", "--start", "2147483547", "--target", "80", "--max-coups", "3"}),
        "Anfangssaldo 2.147.483.547, Gewinnvorgabe 80 und maximaler Verlust 50 können den Saldo aus dem "
        "Zahlenbereich führen: S + T höchstens 2.147.483.618 und S - L mindestens -2.147.483.641, oder "
        "--max-coups höchstens 2");
}

// Each numeric option takes the highest number of its range and refuses the next,
// which the message names with the range; the help states the same range.
TEST(Arguments, NumbersEndAtTheirUpperBound)
{
    struct Case {
        Words words; // the command, then the option
        std::string highest;
        std::string range; // as the message and the help give it
    };
    for (const Case& test : {
             Case{{"simulate", "--threads"}, "1024", "1 bis 1.024"},
             Case{{"simulate", "--games"}, "9223372036854775807", "1 bis 9.223.372.036.854.775.807"},
             Case{{"simulate", "--seed"}, "18446744073709551615", "0 bis 18.446.744.073.709.551.615"},
             Case{{"exact", "--max-coups"}, "2147483647", "1 bis 2.147.483.647"},
             Case{{"sweep", "--threads"}, "1024", "1 bis 1.024"},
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
        EXPECT_EQ(RefusalOf(words), "Option " + option + ": „" + above + "“ liegt außerhalb von " + test.range);
        words.back() = "abc";
        EXPECT_EQ(RefusalOf(words), "Option " + option + ": „abc“ ist keine ganze Zahl");
        const auto help = std::get<simcli::HelpRequest>(simcli::ParseArguments({words[0], "--help"}, 1));
        EXPECT_NE(simcli::HelpText(help.topic).find(test.range), std::string::npos);
    }
    EXPECT_EQ(Parsed<simcli::SimulateSettings>({"simulate", "--threads", "1024"}).run.threads, 1024U);
    EXPECT_EQ(Parsed<simcli::SimulateSettings>({"simulate"}, 5000).run.threads, 1024U);
}

// A window's field takes what the option takes, with the same reason.
TEST(Arguments, SettingTextIsReadAsTheOptionsReadIt)
{
    struct Case {
        simcli::SettingKind kind;
        std::string text;
        std::optional<std::int64_t> value;
        std::string reason;
        Words words; // the command line with the same text
    };
    for (const Case& test :
        {
            Case{simcli::SettingKind::Amount, "+50", 50, "", {"exact", "--target"}},
            Case{simcli::SettingKind::Amount, "-2147483648", -2147483648LL, "", {"simulate", "--limit"}},
            Case{simcli::SettingKind::Amount, "abc", std::nullopt, "„abc“ ist keine ganze Zahl", {"exact", "--target"}},
            Case{simcli::SettingKind::Amount, "2147483648", std::nullopt,
                "„2147483648“ liegt außerhalb von -2.147.483.648 bis 2.147.483.647", {"exact", "--start"}},
            Case{simcli::SettingKind::Amount, "5 ", std::nullopt, "„5 “ ist keine ganze Zahl", {"exact", "--limit"}},
            Case{simcli::SettingKind::Coups, "0", std::nullopt, "„0“ liegt außerhalb von 1 bis 2.147.483.647",
                {"exact", "--max-coups"}},
            Case{simcli::SettingKind::Coups, "2147483647", 2147483647, "", {"exact", "--max-coups"}},
        }) {
        SCOPED_TRACE(test.text);
        const auto read = simcli::ParseSetting(test.kind, test.text);
        if (test.value) {
            EXPECT_EQ(std::get<std::int64_t>(read), *test.value);
        } else {
            EXPECT_EQ(std::get<std::string>(read), test.reason);
            Words words = test.words;
            words.push_back(test.text);
            EXPECT_EQ(RefusalOf(words), "Option " + words[1] + ": " + test.reason);
        }
    }
    EXPECT_EQ(
        std::get<std::string>(simcli::ParseSeed("-1")), "„-1“ liegt außerhalb von 0 bis 18.446.744.073.709.551.615");
    EXPECT_EQ(std::get<sim::GridRange>(simcli::ParseGrid("10:50:20")).Count(), 3);
}

// A sign before a number is taken alike for a level and for a grid; a grid number
// beyond 32 bits is out of range, not malformed.
TEST(Arguments, GridsReadNumbersAsLevelsDo)
{
    EXPECT_EQ(Parsed<simcli::ExactSettings>({"exact", "--target", "+5"}).run.game.target, 5);
    const auto sweep = Parsed<simcli::SweepSettings>({"sweep", "--targets", "+5:+10:+5", "--limits", "-5:+5:5"});
    EXPECT_EQ(sweep.run.targets.first, 5);
    EXPECT_EQ(sweep.run.targets.Count(), 2);
    EXPECT_EQ(sweep.run.limits.first, -5);
    EXPECT_EQ(sweep.run.limits.Count(), 3);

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
                 "Option --targets: „10:99999999999:5“: 99999999999 liegt außerhalb von -2.147.483.648 bis "
                 "2.147.483.647"},
             Case{"-2147483649",
                 "Option --targets: „-2147483649“: -2147483649 liegt außerhalb von -2.147.483.648 bis 2.147.483.647"},
             Case{"5000:1000:5", "Option --targets: „5000:1000:5“: Anfang 5.000 größer als Ende 1.000"},
             Case{"10:50:0", "Option --targets: „10:50:0“: Schritt 0 muss größer als 0 sein"},
         }) {
        EXPECT_EQ(RefusalOf({"sweep", "--targets", test.grid, "--limits", "10"}), test.refusal);
    }
}

// Every required option is asked for, whichever of them is given.
TEST(Arguments, EachRequiredOptionIsChecked)
{
    struct Case {
        Words words;
        std::string refusal;
    };
    for (const Case& test : {
             Case{{"sweep", "--limits", "50"}, "sweep braucht --targets A:B:SCHRITT"},
             Case{{"sweep", "--targets", "50"}, "sweep braucht --limits A:B:SCHRITT"},
             Case{{"sweep"}, "sweep braucht --targets A:B:SCHRITT und --limits A:B:SCHRITT"},
             Case{{"sweep", "--start", "5"}, "sweep braucht --targets A:B:SCHRITT und --limits A:B:SCHRITT"},
             Case{{"backtest", "--json"}, "backtest braucht mindestens eine Datei"},
         }) {
        EXPECT_EQ(RefusalOf(test.words), test.refusal);
    }
    EXPECT_EQ(RefusalOf({"sweep", "--limits", "50", "--targets", "50"}), "(accepted)");
    EXPECT_EQ(RefusalOf({"sweep", "--targets", "50", "--limits", "50"}), "(accepted)");
}

// Every option of every command is taken once, with the options it needs, and
// refused twice, in either spelling, and alone where it needs another.
TEST(Arguments, EveryOptionIsTakenOnceAndRefusedTwice)
{
    for (const simcli::CommandDefinition& command : simcli::Commands()) {
        for (const simcli::OptionDefinition* option : simcli::OptionsOf(command.command)) {
            if (option->scope != simcli::Scope::Commands) {
                continue;
            }
            SCOPED_TRACE(std::string(command.name) + " " + std::string(option->name));
            Words words = CommandWords(command, option);
            const Words once = OptionWords(*option);
            words.insert(words.end(), once.begin(), once.end());
            EXPECT_EQ(RefusalOf(words), "(accepted)");
            const std::string twice = "Option " + std::string(option->name) + " ist doppelt angegeben";
            Words repeated = words;
            repeated.insert(repeated.end(), once.begin(), once.end());
            EXPECT_EQ(RefusalOf(repeated), twice);
            if (option->kind != simcli::ValueKind::None) {
                words.push_back(std::string(option->name) + "=" + SampleValue(option->kind));
                EXPECT_EQ(RefusalOf(words), twice);
            }
            const std::string_view needs = simcli::FindUse(command.command, *option)->details.needs;
            if (!needs.empty()) {
                Words alone = CommandWords(command, nullptr);
                alone.insert(alone.end(), once.begin(), once.end());
                EXPECT_EQ(RefusalOf(alone), std::string(option->name) + " gilt nur mit " + std::string(needs));
            }
        }
    }
}

TEST(Arguments, ExclusionsAreRefusedInEitherOrder)
{
    for (const Words& words :
        {Words{"backtest", "f.txt", "--restart", "--through"}, Words{"backtest", "f.txt", "--through", "--restart"}}) {
        EXPECT_EQ(RefusalOf(words), "--through und --restart schließen einander aus");
    }
    EXPECT_EQ(RefusalOf({"backtest", "f.txt", "--restart", "--plot", "b.png"}),
        "--plot und --restart schließen einander aus");
    EXPECT_EQ(RefusalOf({"sweep", "--targets", "1", "--limits", "1", "--csv", "-", "--json"}),
        "--json und --csv schließen einander aus");
}

// exact plays until a notice unless capped; sweep takes its grids, one start and its
// own threads; --max-coups goes to the command given.
TEST(Arguments, EachCommandGetsItsOwnSettings)
{
    const auto exact = Parsed<simcli::ExactSettings>({"exact", "--limit", "80"});
    EXPECT_FALSE(exact.run.maxCoups);
    EXPECT_EQ(exact.run.game.limit, 80);
    EXPECT_EQ(Parsed<simcli::ExactSettings>({"exact", "--max-coups=300"}).run.maxCoups, 300);
    EXPECT_EQ(Parsed<simcli::SimulateSettings>({"simulate", "--max-coups=300"}).run.maxCoups, 300);
    EXPECT_EQ(Parsed<simcli::SimulateSettings>({"simulate"}).run.maxCoups, 1000);

    const auto sweep = Parsed<simcli::SweepSettings>({"sweep", "--targets", "10:100:10", "--limits=5", "--start", "200",
                                                         "--csv", "-", "--threads", "3", "--max-coups", "40"},
        7);
    EXPECT_EQ(sweep.run.targets.Count(), 10);
    EXPECT_EQ(sweep.run.limits.first, 5);
    EXPECT_EQ(sweep.run.limits.Count(), 1);
    EXPECT_EQ(sweep.run.start, 200);
    EXPECT_EQ(sweep.run.maxCoups, 40);
    EXPECT_EQ(sweep.csv, "-");
    EXPECT_EQ(sweep.threads, 3U);
    EXPECT_EQ(Parsed<simcli::SweepSettings>({"sweep", "--targets", "1", "--limits", "1"}, 7).threads, 7U);

    const auto backtest = Parsed<simcli::BacktestSettings>({"backtest", "f.txt", "--restart", "--", "-x", "-"});
    EXPECT_TRUE(backtest.run.restart);
    EXPECT_EQ(backtest.files, (Words{"f.txt", "-x", "-"}));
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
             Case{{"--version", "simulate"}, " (Hilfe: kolvarin-sim --help)"},
             Case{{"simulate", "--games", "0"}, " (Hilfe: kolvarin-sim simulate --help)"},
             Case{{"simulate", "--version"}, " (Hilfe: kolvarin-sim simulate --help)"},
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
             Case{{"-h"}, simcli::Command::Help},
             Case{{"help"}, simcli::Command::Help},
             Case{{"help", "sweep"}, simcli::Command::Sweep},
             Case{{"backtest", "-h"}, simcli::Command::Backtest},
             // Help is given whatever else the line holds, up to "--".
             Case{{"exact", "--games", "0", "--help"}, simcli::Command::Exact},
         }) {
        EXPECT_EQ(std::get<simcli::HelpRequest>(simcli::ParseArguments(test.words, 1)).topic, test.topic);
    }
    EXPECT_THROW(simcli::ParseArguments({"help", "spielen"}, 1), simcli::UsageError);
    EXPECT_EQ(Parsed<simcli::BacktestSettings>({"backtest", "--", "--help"}).files, Words{"--help"});
    EXPECT_TRUE(std::holds_alternative<simcli::VersionRequest>(simcli::ParseArguments({"--version"}, 1)));
    EXPECT_EQ(simcli::VersionText(), "kolvarin-sim " KOLVARIN_PROJECT_VERSION "\n");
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

// The options a text mentions: every word starting with "--" or "-h", up to a
// character that ends an option's name.
std::set<std::string> MentionedOptions(const std::string& text)
{
    std::set<std::string> options;
    for (std::size_t start = text.find('-'); start != std::string::npos; start = text.find('-', start + 1)) {
        const bool wordStart = start == 0 || text[start - 1] == ' ' || text[start - 1] == '[' || text[start - 1] == '\n'
            || text[start - 1] == '(';
        if (!wordStart || text.compare(start, 2, "--") != 0 || start + 2 >= text.size()
            || std::isalpha(static_cast<unsigned char>(text[start + 2])) == 0) {
            continue;
        }
        std::size_t end = start + 2;
        while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) != 0 || text[end] == '-')) {
            ++end;
        }
        options.insert(text.substr(start, end - start));
        start = end;
    }
    return options;
}

// What one set has that the other lacks, both ways; empty when they are equal.
std::string SetDifference(const std::set<std::string>& expected, const std::set<std::string>& found)
{
    std::string difference;
    for (const std::string& name : expected) {
        difference += found.contains(name) ? "" : " missing " + name;
    }
    for (const std::string& name : found) {
        difference += expected.contains(name) ? "" : " unexpected " + name;
    }
    return difference;
}

TEST(Arguments, SetDifferenceSeesEitherSide)
{
    EXPECT_EQ(SetDifference({"--a", "--b"}, {"--a", "--b"}), "");
    EXPECT_EQ(SetDifference({"--a", "--b"}, {"--a"}), " missing --b");
    EXPECT_EQ(SetDifference({"--a"}, {"--a", "--b"}), " unexpected --b");
    EXPECT_EQ(MentionedOptions("[--json | --csv DATEI] (--games=1000) mit - beginnt -5 --"),
        (std::set<std::string>{"--json", "--csv", "--games"}));
}

// A command's help lists its options with their defaults and mentions exactly the
// options that the command takes; it names the exit statuses of its own causes.
TEST(Arguments, EachCommandsHelpShowsItsDefinition)
{
    for (const simcli::CommandDefinition& command : simcli::Commands()) {
        SCOPED_TRACE(command.name);
        const std::string help = simcli::HelpText(command.command);
        std::set<std::string> taken;
        for (const simcli::OptionDefinition* option : simcli::OptionsOf(command.command)) {
            taken.emplace(option->name);
            std::string label = "\n  " + std::string(option->alias.empty() ? "" : std::string(option->alias) + ", ")
                + std::string(option->name);
            if (!option->value.german.empty()) {
                label += " " + std::string(option->value.german);
            }
            const std::size_t line = help.find(label + " ");
            ASSERT_NE(line, std::string::npos) << label << "\n" << help;
            const std::string rest = Normalized(help.substr(line, help.find("\n  -", line + 1) - line));
            EXPECT_NE(rest.find(Normalized(std::string(option->summary.german))), std::string::npos) << rest;
            const simcli::OptionUse* use = simcli::FindUse(command.command, *option);
            if (use != nullptr && !use->details.fallback.german.empty()) {
                EXPECT_NE(rest.find("(" + std::string(use->details.fallback.german) + ")"), std::string::npos) << rest;
            }
            for (const simcli::OptionDefinition* other : simcli::ExcludedWith(command.command, *option)) {
                const std::size_t exclusions = rest.find("nicht mit ");
                ASSERT_NE(exclusions, std::string::npos) << rest;
                EXPECT_NE(rest.find(std::string(other->name), exclusions), std::string::npos) << rest;
            }
        }
        // A spin file's content fails backtest alone.
        EXPECT_EQ(help.find("Spieldatei;") != std::string::npos, command.command == simcli::Command::Backtest);
        EXPECT_EQ(SetDifference(taken, MentionedOptions(help)), "") << help;
        const std::string normalized = Normalized(help);
        for (const simcli::ExitCause& cause : simcli::ExitCauses()) {
            const bool shown = normalized.find(Normalized(std::string(cause.text.german))) != std::string::npos;
            EXPECT_EQ(shown, simcli::CausedBy(cause, command.command)) << cause.text.german;
            EXPECT_NE(
                Normalized(simcli::HelpText(simcli::Command::Help)).find(Normalized(std::string(cause.text.german))),
                std::string::npos);
        }
    }
}

// The general help says what holds for every command line, and offers the options
// taken without a command.
TEST(Arguments, GeneralHelpStatesTheUsageNotes)
{
    const std::string help = Normalized(simcli::HelpText(simcli::Command::Help));
    for (const simcli::Text& note : simcli::UsageNotes()) {
        EXPECT_NE(help.find(Normalized(std::string(note.german))), std::string::npos) << note.german;
    }
    for (const std::string_view needed : {"help BEFEHL", "--games=1000", "„--“", "Fortschrittsbalken", "--version"}) {
        EXPECT_NE(help.find(needed), std::string::npos) << needed;
    }
    const std::string backtest = Normalized(simcli::HelpText(simcli::Command::Backtest));
    for (const std::string_view needed : {"CRLF", "Byte-Order-Mark", "„-“ als DATEI liest die Standardeingabe"}) {
        EXPECT_NE(backtest.find(needed), std::string::npos) << needed;
    }
}

// The defaults the help names in words are those a command line without the option
// gets; the numbers it names are taken from the settings themselves.
TEST(Arguments, DefaultsInTheHelpAreTheDefaults)
{
    constexpr unsigned Cores = 3;
    EXPECT_EQ(Parsed<simcli::SimulateSettings>({"simulate"}, Cores).run.threads, Cores);
    EXPECT_EQ(Parsed<simcli::SweepSettings>({"sweep", "--targets", "1", "--limits", "1"}, Cores).threads, Cores);
    EXPECT_FALSE(Parsed<simcli::ExactSettings>({"exact"}).run.maxCoups);
    EXPECT_FALSE(Parsed<simcli::SweepSettings>({"sweep", "--targets", "1", "--limits", "1"}).run.maxCoups);
    const std::string simulate = simcli::HelpText(simcli::Command::Simulate);
    for (const std::string_view shown : {"Spiele, 1 bis 9.223.372.036.854.775.807 (100.000)",
             "Coups je Spiel höchstens, 1 bis 2.147.483.647 (1.000)", "Anfangssaldo (100)", "Gewinnvorgabe (50)"}) {
        EXPECT_NE(Normalized(simulate).find(shown), std::string::npos) << shown << "\n" << simulate;
    }
    // A file is opened by a spreadsheet, standard output read by a script.
    EXPECT_EQ(simcli::CsvFormFor(std::nullopt, "tabelle.csv"), sim::CsvForm::German);
    EXPECT_EQ(simcli::CsvFormFor(std::nullopt, "-"), sim::CsvForm::Plain);
    EXPECT_EQ(simcli::CsvFormFor(sim::CsvForm::Plain, "tabelle.csv"), sim::CsvForm::Plain);
    EXPECT_EQ(simcli::CsvFormFor(sim::CsvForm::German, "-"), sim::CsvForm::German);
}

TEST(Arguments, CsvFormatNamesTheForm)
{
    const Words sweep{"sweep", "--targets", "1", "--limits", "1", "--csv", "t.csv", "--csv-format"};
    for (const auto& [word, form] : {std::pair{"de", sim::CsvForm::German}, std::pair{"plain", sim::CsvForm::Plain}}) {
        Words words = sweep;
        words.emplace_back(word);
        EXPECT_EQ(Parsed<simcli::SweepSettings>(words).csvForm, form);
        EXPECT_EQ(
            Parsed<simcli::BacktestSettings>({"backtest", "f", "--trace", "-", "--csv-format", word}).csvForm, form);
    }
    Words words = sweep;
    words.emplace_back("excel");
    EXPECT_EQ(RefusalOf(words), "Option --csv-format: „excel“ ist weder de noch plain");

    const std::vector<sim::SweepPoint> points{{10, 20, 0.25, 0.75, 0, -1.5, 12.5, 2}};
    EXPECT_EQ(sim::SweepCsv(points, sim::CsvForm::German),
        "target;limit;target_chance;limit_chance;cap_chance;expected_result;expected_coups;expected_betting_coups\n"
        "10;20;0,25;0,75;0;-1,5;12,5;2\n");
    EXPECT_EQ(sim::SweepCsv(points, sim::CsvForm::Plain),
        "target,limit,target_chance,limit_chance,cap_chance,expected_result,expected_coups,expected_betting_coups\n"
        "10,20,0.25,0.75,0,-1.5,12.5,2\n");
}

TEST(Arguments, PlotFollowsWhatTheBuildDraws)
{
    const Words words{"simulate", "--plot", "bild.png"};
    EXPECT_EQ(std::get<simcli::SimulateSettings>(simcli::ParseArguments(words, 1, {true, true})).plot, "bild.png");
    EXPECT_EQ(RefusalOf(words, {false, true}), "Option --plot: dieser Build zeichnet keine Diagramme");
    for (const simcli::Command topic :
        {simcli::Command::Help, simcli::Command::Simulate, simcli::Command::Backtest, simcli::Command::Sweep}) {
        EXPECT_EQ(
            Normalized(simcli::HelpText(topic, {true, true})).find("zeichnet keine Diagramme"), std::string::npos);
        EXPECT_NE(
            Normalized(simcli::HelpText(topic, {false, true})).find("zeichnet keine Diagramme"), std::string::npos);
    }

    struct Case {
        std::string name;
        bool svg;
        std::string refusal;
    };
    for (const Case& test : {
             Case{"b.PNG", true, "(accepted)"},
             Case{"b.Svg", true, "(accepted)"},
             Case{"b.jpg", true, "Option --plot: der Dateiname muss auf .png oder .svg enden: „b.jpg“"},
             Case{"b", true, "Option --plot: der Dateiname muss auf .png oder .svg enden: „b“"},
             // Windows draws PNG only, and says so.
             Case{"b.png", false, "(accepted)"},
             Case{"b.jpg", false, "Option --plot: der Dateiname muss auf .png enden: „b.jpg“"},
             Case{"b.svg", false, "Option --plot: unter Windows nur PNG, kein SVG: „b.svg“"},
         }) {
        EXPECT_EQ(RefusalOf({"exact", "--plot", test.name}, {true, test.svg}), test.refusal) << test.name;
    }
    for (const simcli::Command topic : {simcli::Command::Help, simcli::Command::Exact}) {
        EXPECT_NE(simcli::HelpText(topic, {true, true}).find("DATEI.svg"), std::string::npos);
        EXPECT_EQ(simcli::HelpText(topic, {true, false}).find(".svg"), std::string::npos);
        EXPECT_NE(simcli::HelpText(topic, {true, false}).find("[--plot DATEI.png]"), std::string::npos);
    }
}

} // namespace
