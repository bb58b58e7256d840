#include "CommandLine.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace simcli {

namespace {

// Every option once; a command's help lists its options in its own order.
constexpr std::array OptionTable{
    OptionDefinition{Option::Games, "--games", "", ValueKind::Games, {"N", "N"}, {}, {"Spiele", "games to play"}},
    OptionDefinition{Option::MaxCoups, "--max-coups", "", ValueKind::Coups, {"M", "M"}, {},
        {"Coups je Spiel höchstens", "at most M coups per game"}},
    OptionDefinition{
        Option::Start, "--start", "", ValueKind::Amount, {"S", "S"}, {}, {"Anfangssaldo", "starting balance"}},
    OptionDefinition{
        Option::Target, "--target", "", ValueKind::Amount, {"T", "T"}, {}, {"Gewinnvorgabe", "profit target"}},
    OptionDefinition{
        Option::Limit, "--limit", "", ValueKind::Amount, {"L", "L"}, {}, {"maximaler Verlust", "loss limit"}},
    OptionDefinition{Option::Targets, "--targets", "", ValueKind::Grid, {"A:B:SCHRITT", "A:B:STEP"}, {},
        {"Gewinnvorgaben von A bis B in Schritten von SCHRITT; A allein für eine",
            "profit targets from A to B in steps of STEP; A alone for one"}},
    OptionDefinition{Option::Limits, "--limits", "", ValueKind::Grid, {"A:B:SCHRITT", "A:B:STEP"}, {},
        {"maximale Verluste, ebenso", "loss limits, likewise"}},
    OptionDefinition{Option::Seed, "--seed", "", ValueKind::Seed, {"X", "X"}, {},
        {"Startwert der Zufallszahlen", "seed of the random numbers"}},
    OptionDefinition{Option::Threads, "--threads", "", ValueKind::Threads, {"K", "K"}, {}, {"Threads", "threads"}},
    OptionDefinition{Option::Through, "--through", "", ValueKind::None, {}, {},
        {"jede Datei ganz spielen, ihre erste Mitteilung getrennt nennen",
            "play every file to its end, report its first notice apart"}},
    OptionDefinition{Option::Restart, "--restart", "", ValueKind::None, {}, {},
        {"nach jeder Mitteilung ein neues Spiel, verglichen mit der exakten Rechnung",
            "a new game after each notice, compared with the exact figures"}},
    OptionDefinition{
        Option::Json, "--json", "", ValueKind::None, {}, {}, {"Bericht als JSON", "the report as one JSON object"}},
    OptionDefinition{Option::Csv, "--csv", "", ValueKind::Table, {"DATEI", "FILE"}, {"DATEI.csv|-", "FILE.csv|-"},
        {"eine CSV-Zeile je Paar, - für die Standardausgabe (statt des Berichts)",
            "one CSV row per pair, - for standard output (instead of the report)"}},
    OptionDefinition{Option::Trace, "--trace", "", ValueKind::Table, {"DATEI", "FILE"}, {"DATEI.csv|-", "FILE.csv|-"},
        {"eine CSV-Zeile je Coup, - für die Standardausgabe (der Bericht geht dann auf die Fehlerausgabe); "
         "mit --restart nennt die erste Spalte das Spiel",
            "one CSV row per coup, - for standard output (the report then goes to standard error); "
            "with --restart the first column names the game"}},
    OptionDefinition{Option::Plot, "--plot", "", ValueKind::Chart, {"DATEI", "FILE"},
        {"DATEI.png|DATEI.svg", "FILE.png|FILE.svg"}, {"Diagramm als PNG oder SVG", "a chart as PNG or SVG"}},
    OptionDefinition{Option::Help, "--help", "-h", ValueKind::None, {}, {}, {"diese Hilfe", "print this help"}},
};

constexpr Text Balance{"100", "100"};
constexpr Text Level{"50", "50"};
constexpr Text NoCap{"keine Grenze", "no cap"};

constexpr std::array SimulateOptions{
    OptionUse{Option::Games, {"100000", "100000"}},
    OptionUse{Option::MaxCoups, {"1000", "1000"}},
    OptionUse{Option::Start, Balance},
    OptionUse{Option::Target, Level},
    OptionUse{Option::Limit, Level},
    OptionUse{Option::Seed, {"1", "1"}},
    OptionUse{Option::Threads, {"Anzahl Kerne", "one per core"}},
    OptionUse{Option::Json},
    OptionUse{Option::Plot},
    OptionUse{Option::Help},
};

constexpr std::array BacktestOptions{
    OptionUse{Option::Start, Balance},
    OptionUse{Option::Target, Level},
    OptionUse{Option::Limit, Level},
    OptionUse{Option::Through},
    OptionUse{Option::Restart},
    OptionUse{Option::Json},
    OptionUse{Option::Trace},
    OptionUse{Option::Plot},
    OptionUse{Option::Help},
};

constexpr std::array ExactOptions{
    OptionUse{Option::Start, Balance},
    OptionUse{Option::Target, Level},
    OptionUse{Option::Limit, Level},
    OptionUse{Option::MaxCoups, NoCap},
    OptionUse{Option::Json},
    OptionUse{Option::Plot},
    OptionUse{Option::Help},
};

constexpr std::array SweepOptions{
    OptionUse{Option::Targets, {}, true},
    OptionUse{Option::Limits, {}, true},
    OptionUse{Option::Start, Balance},
    OptionUse{Option::MaxCoups, NoCap},
    OptionUse{Option::Threads, {"Anzahl Kerne", "one per core"}},
    OptionUse{Option::Json},
    OptionUse{Option::Csv},
    OptionUse{Option::Plot},
    OptionUse{Option::Help},
};

constexpr std::array CommandTable{
    CommandDefinition{Command::Simulate, "simulate", {},
        "spielt auf Zufallszahlen, neben jeder Schätzung der exakte Wert",
        {"simulate spielt N Spiele auf gleichverteilten Zahlen 0 bis 36. Ein Spiel endet bei der ersten "
         "Mitteilung (Gewinnziel vor Verlustgrenze) oder nach M Coups. simulate nennt neben jeder Schätzung den "
         "exakten Wert.",
            "simulate plays N games on uniform numbers 0 to 36. A game ends at its first notice (profit target "
            "before loss limit) or after M coups. Beside every estimate, simulate shows the exact figure."},
        {"Die Stufen S + T und S - L müssen in diesem Bereich liegen, ebenso S + T + 29 und S - L - 7 (so weit "
         "bringt der letzte Coup eines Spiels den Saldo über die Stufen hinaus), sonst jeder Saldo nach M Coups. "
         "Ein S jenseits einer Stufe beendet das Spiel beim ersten Coup.",
            "The levels S + T and S - L must lie in this range, and so must S + T + 29 and S - L - 7 (as far as the "
            "last coup of a game takes the balance beyond them), or else every balance after M coups. An S beyond a "
            "level ends the game on its first coup."},
        SimulateOptions},
    CommandDefinition{Command::Backtest, "backtest", {"DATEI...", "FILE..."}, "spielt die Zahlen von Spieldateien nach",
        {"backtest spielt jede Datei als ein Spiel, mit --restart als eine Folge von Spielen. Ein Spiel endet bei "
         "der ersten Mitteilung (Gewinnziel vor Verlustgrenze) oder am Dateiende; --through spielt jede Datei ganz "
         "und nennt ihre erste Mitteilung getrennt. --restart beginnt nach jeder Mitteilung ein neues Spiel mit der "
         "nächsten Zahl der Datei und vergleicht die beendeten Spiele mit der exakten Rechnung.\n"
         "Spieldateien: Zahlen 0 bis 36, getrennt durch Leerraum, Kommas oder Semikolons; # leitet einen "
         "Kommentar bis zum Zeilenende ein.",
            "backtest plays every file as one game, with --restart as a series of games. A game ends at its first "
            "notice (profit target before loss limit) or at the end of the file; --through plays every file to its "
            "end and reports its first notice apart. --restart starts a new game on the number after each notice "
            "(the unfinished last game counts as the end of the file) and compares the finished games with the "
            "exact figures: the share of target games against the exact probability with a two-sided exact "
            "binomial p-value, and the result per game.\n"
            "A spin file holds numbers 0 to 36 separated by white space, commas or semicolons; # starts a comment "
            "to the end of the line."},
        {"Die Stufen S + T und S - L müssen in diesem Bereich liegen.",
            "The levels S + T and S - L must lie in this range."},
        BacktestOptions},
    CommandDefinition{Command::Exact, "exact", {}, "rechnet dieselben Zahlen exakt aus",
        {"exact rechnet dieselben Zahlen wie simulate exakt aus, für unabhängige, gleichverteilte Zahlen: ohne "
         "--max-coups bis weniger als 10^-12 offen bleibt, mit --max-coups für Spiele von höchstens M Coups. "
         "Einstellungen, deren Rechnung Minuten dauern oder mehr als 2 GiB Speicher brauchen würde, werden abgelehnt.",
            "exact computes the figures of simulate exactly, for independent, uniform spins: without --max-coups "
            "until less than 10^-12 is left undecided, with --max-coups for games of at most M coups. Settings "
            "whose computation would take minutes or more than 2 GiB of memory are refused."},
        {"Die Stufen S + T und S - L müssen mit jedem Saldo, den ein Coup von ihnen aus erreicht, in diesem "
         "Bereich liegen.",
            "The levels S + T and S - L, and every balance one coup takes beyond them, must lie in this range."},
        ExactOptions},
    CommandDefinition{Command::Sweep, "sweep", {}, "rechnet exakt für ein Raster aus Gewinnvorgaben und Verlusten",
        {"sweep rechnet exakt für jedes Paar aus Gewinnvorgabe und maximalem Verlust (Raster von A bis B in "
         "Schritten von SCHRITT, höchstens 1.000.000 Paare), alle mit demselben Anfangssaldo. Einstellungen, deren "
         "Rechnung Minuten dauern oder mehr als 2 GiB Speicher brauchen würde, werden abgelehnt.",
            "sweep computes the exact figures for every pair of a profit target and a loss limit (grids from A to "
            "B in steps of STEP, at most 1,000,000 pairs), all from the same starting balance. Settings whose "
            "computation would take minutes or more than 2 GiB of memory are refused."},
        {"SCHRITT ist größer als 0. Die Stufen jedes Paars müssen mit jedem Saldo, den ein Coup von ihnen aus "
         "erreicht, in diesem Bereich liegen.",
            "STEP is greater than 0. The levels of every pair, and every balance one coup takes beyond them, must "
            "lie in this range."},
        SweepOptions},
};

// A restarted file has no single first notice to play through to, nor one game to draw.
constexpr std::array ExclusionTable{
    Exclusion{Command::Backtest, Option::Through, Option::Restart, "--restart und --through schließen einander aus"},
    Exclusion{Command::Backtest, Option::Restart, Option::Plot, "--plot gilt nicht mit --restart"},
    Exclusion{Command::Sweep, Option::Json, Option::Csv, "--json und --csv schließen einander aus"},
};

constexpr std::array AllCommands{Command::Simulate, Command::Backtest, Command::Exact, Command::Sweep};
constexpr std::array Backtest{Command::Backtest};
constexpr std::array Outputs{Command::Backtest, Command::Sweep};
constexpr std::array Computed{Command::Exact, Command::Sweep};

constexpr std::array ExitTable{
    ExitCause{ExitSuccess, {"erfolgreich", "success"}, AllCommands},
    ExitCause{ExitFailure, {"ein Fehler im Inhalt einer Spieldatei", "a broken spin file"}, Backtest},
    ExitCause{ExitFailure,
        {"ein Saldo, der den Zahlenbereich verlassen könnte", "a balance that could leave the 32-bit range"}, Backtest},
    ExitCause{ExitFailure, {"ein Fehler beim Lesen", "a read error"}, Backtest},
    ExitCause{ExitFailure, {"ein Fehler beim Schreiben", "a write error"}, AllCommands},
    ExitCause{ExitFailure, {"zu wenig Speicher", "too little memory"}, AllCommands},
    ExitCause{ExitFailure,
        {"mehr als 10.000.000 Spiele in einem JSON-Bericht mit --restart",
            "more than 10 000 000 games in a JSON report with --restart"},
        Backtest},
    ExitCause{ExitUsage, {"ein falscher Aufruf", "a wrong command line"}, AllCommands},
    ExitCause{ExitUsage,
        {"eine Datei, die sich nicht öffnen oder anlegen lässt", "a file that cannot be opened or created"},
        AllCommands},
    ExitCause{ExitUsage,
        {"eine Ausgabe, die eine Eingabe oder die andere Ausgabe nennt",
            "an output that names an input or the other output"},
        Outputs},
    ExitCause{ExitUsage,
        {"eine Ausgabe, die keine gewöhnliche Datei ist (etwa ein FIFO oder Gerät)",
            "an output that is not a plain file (such as a FIFO or a device)"},
        AllCommands},
    ExitCause{ExitUsage,
        {"Einstellungen, deren exakte Rechnung Minuten dauern, mehr als 2 GiB Speicher brauchen oder den Zahlenbereich "
         "verlassen würde",
            "settings whose exact computation would take minutes, need more than 2 GiB of memory or leave the 32-bit "
            "range"},
        Computed},
};

} // namespace

NumberRange RangeOf(ValueKind kind)
{
    switch (kind) {
    case ValueKind::Amount:
    case ValueKind::Grid:
        return AmountRange;
    case ValueKind::Games:
        return GamesRange;
    case ValueKind::Coups:
        return CoupsRange;
    case ValueKind::Seed:
        return SeedRange;
    case ValueKind::Threads:
        return ThreadsRange;
    case ValueKind::None:
    case ValueKind::Table:
    case ValueKind::Chart:
        break;
    }
    return {0, 0};
}

bool StatesOwnRange(ValueKind kind)
{
    return kind != ValueKind::Amount && kind != ValueKind::Grid && RangeOf(kind).highest != 0;
}

std::span<const CommandDefinition> Commands()
{
    return CommandTable;
}

std::span<const OptionDefinition> Options()
{
    return OptionTable;
}

std::span<const Exclusion> Exclusions()
{
    return ExclusionTable;
}

std::span<const ExitCause> ExitCauses()
{
    return ExitTable;
}

const CommandDefinition& Definition(Command command)
{
    const auto* found = std::find_if(CommandTable.begin(), CommandTable.end(),
        [command](const CommandDefinition& definition) { return definition.command == command; });
    if (found == CommandTable.end()) {
        throw std::logic_error("no definition of the help command");
    }
    return *found;
}

const OptionDefinition& Definition(Option option)
{
    return *std::find_if(OptionTable.begin(), OptionTable.end(),
        [option](const OptionDefinition& definition) { return definition.option == option; });
}

const OptionDefinition* FindOption(std::string_view name)
{
    const auto* found
        = std::find_if(OptionTable.begin(), OptionTable.end(), [name](const OptionDefinition& definition) {
              return definition.name == name || (!definition.alias.empty() && definition.alias == name);
          });
    return found == OptionTable.end() ? nullptr : found;
}

const OptionUse* FindUse(Command command, Option option)
{
    if (command == Command::Help) {
        return nullptr;
    }
    const auto uses = Definition(command).options;
    const auto found
        = std::find_if(uses.begin(), uses.end(), [option](const OptionUse& use) { return use.option == option; });
    return found == uses.end() ? nullptr : &*found;
}

bool CausedBy(const ExitCause& cause, Command command)
{
    return std::find(cause.commands.begin(), cause.commands.end(), command) != cause.commands.end();
}

std::vector<Option> ExcludedWith(Command command, Option option)
{
    std::vector<Option> excluded;
    for (const Exclusion& exclusion : ExclusionTable) {
        if (exclusion.command == command && exclusion.first == option) {
            excluded.push_back(exclusion.second);
        } else if (exclusion.command == command && exclusion.second == option) {
            excluded.push_back(exclusion.first);
        }
    }
    return excluded;
}

std::vector<SynopsisItem> Synopsis(Command command)
{
    std::vector<SynopsisItem> items;
    Option previous = Option::Help;
    for (const OptionUse& use : Definition(command).options) {
        if (use.option == Option::Help) {
            continue;
        }
        const std::vector<Option> excluded = ExcludedWith(command, use.option);
        if (!items.empty() && !use.required && !items.back().required
            && std::find(excluded.begin(), excluded.end(), previous) != excluded.end()) {
            items.back().options.push_back(use.option);
        } else {
            items.push_back({{use.option}, use.required});
        }
        previous = use.option;
    }
    return items;
}

std::vector<Text> AmountNames(Command command)
{
    std::vector<Text> names;
    bool grid = false;
    for (const OptionUse& use : Definition(command).options) {
        const OptionDefinition& option = Definition(use.option);
        if (option.kind == ValueKind::Amount) {
            names.push_back(option.value);
        } else if (option.kind == ValueKind::Grid && !grid) {
            grid = true;
            // "A:B:SCHRITT" and "A:B:STEP" name the same parts.
            Text rest = option.value;
            for (;;) {
                const std::size_t german = rest.german.find(':');
                const std::size_t english = rest.english.find(':');
                names.push_back({rest.german.substr(0, german), rest.english.substr(0, english)});
                if (german == std::string_view::npos || english == std::string_view::npos) {
                    break;
                }
                rest = {rest.german.substr(german + 1), rest.english.substr(english + 1)};
            }
        }
    }
    return names;
}

} // namespace simcli
