#include "CommandLine.h"

#include "base/GermanNumbers.h"
#include "play/Game.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace simcli {

namespace {

// The checks of each command's settings as a whole, which its note states.

void CheckLevels(const sim::GameSettings& game)
{
    if (auto problem = LevelsProblem(game)) {
        throw UsageError(*problem);
    }
}

// A simulated game ends at its first notice or after --max-coups coups; the engine's
// 32-bit balance must hold every balance it can reach.
void CheckSimulate(const Settings& settings)
{
    const sim::SimulateOptions& run = std::get<SimulateSettings>(settings).run;
    const sim::GameSettings& game = run.game;
    CheckLevels(game);
    const std::int64_t safeCoups = sim::SafeCoups(game);
    if (!sim::LevelsBoundBalance(game) && run.maxCoups > safeCoups) {
        using sim::GroupedInteger;
        throw UsageError("Anfangssaldo " + GroupedInteger(game.start) + ", Gewinnvorgabe " + GroupedInteger(game.target)
            + " und maximaler Verlust " + GroupedInteger(game.limit)
            + " können den Saldo aus dem Zahlenbereich führen: S + T höchstens "
            + GroupedInteger(sim::HighestBalance - sim::MaxBalanceAboveTarget) + " und S - L mindestens "
            + GroupedInteger(sim::LowestBalance + sim::MaxBalanceBelowLoss)
            + (safeCoups > 0 ? ", oder --max-coups höchstens " + GroupedInteger(safeCoups) : std::string()));
    }
}

void CheckBacktest(const Settings& settings)
{
    CheckLevels(std::get<BacktestSettings>(settings).run.game);
}

void CheckExact(const Settings& settings)
{
    CheckLevels(std::get<ExactSettings>(settings).run.game);
}

void CheckSweepSettings(const Settings& settings)
{
    const SweepSettings& sweep = std::get<SweepSettings>(settings);
    try {
        sim::CheckSweep(sweep.run, sweep.threads);
    } catch (const sim::ExactError& error) {
        throw UsageError(error.what());
    }
}

unsigned Threads(unsigned cores)
{
    return std::clamp(cores, 1U, static_cast<unsigned>(ThreadsRange.highest));
}

constexpr Text Cores{"Anzahl Kerne", "one per core"};
constexpr Text NoCap{"keine Grenze", "no cap"};
constexpr Text CsvDefault{"de für eine Datei, plain für -", "de for a file, plain for -"};

// Every option once, in the order of the help's lists.
constexpr std::array OptionTable{
    OptionDefinition{.name = "--targets",
        .kind = ValueKind::Grid,
        .value = {"A:B:SCHRITT", "A:B:STEP"},
        .summary = {"die Gewinnvorgaben A, A + SCHRITT, … bis höchstens B; A allein für die eine Gewinnvorgabe A",
            "the profit targets A, A + STEP, … up to B at most; A alone for the one target A"},
        .uses = {Use([](SweepSettings & s) -> auto& { return s.run.targets; }, {.required = true})}},
    OptionDefinition{.name = "--limits",
        .kind = ValueKind::Grid,
        .value = {"A:B:SCHRITT", "A:B:STEP"},
        .summary = {"die maximalen Verluste, ebenso", "the loss limits, likewise"},
        .uses = {Use([](SweepSettings & s) -> auto& { return s.run.limits; }, {.required = true})}},
    OptionDefinition{.name = "--games",
        .kind = ValueKind::Games,
        .value = {"N", "N"},
        .summary = {"Spiele", "games to play"},
        .uses = {Use([](SimulateSettings & s) -> auto& { return s.run.games; })}},
    OptionDefinition{.name = "--start",
        .kind = ValueKind::Amount,
        .value = {"S", "S"},
        .summary = {"Anfangssaldo", "starting balance"},
        .uses = {Use([](SimulateSettings & s) -> auto& { return s.run.game.start; }),
            Use([](BacktestSettings& s) -> auto& { return s.run.game.start; }),
            Use([](ExactSettings& s) -> auto& { return s.run.game.start; }),
            Use([](SweepSettings& s) -> auto& { return s.run.start; })}},
    OptionDefinition{.name = "--target",
        .kind = ValueKind::Amount,
        .value = {"T", "T"},
        .summary = {"Gewinnvorgabe", "profit target"},
        .uses = {Use([](SimulateSettings & s) -> auto& { return s.run.game.target; }),
            Use([](BacktestSettings& s) -> auto& { return s.run.game.target; }),
            Use([](ExactSettings& s) -> auto& { return s.run.game.target; })}},
    OptionDefinition{.name = "--limit",
        .kind = ValueKind::Amount,
        .value = {"L", "L"},
        .summary = {"maximaler Verlust", "loss limit"},
        .uses = {Use([](SimulateSettings & s) -> auto& { return s.run.game.limit; }),
            Use([](BacktestSettings& s) -> auto& { return s.run.game.limit; }),
            Use([](ExactSettings& s) -> auto& { return s.run.game.limit; })}},
    OptionDefinition{.name = "--max-coups",
        .kind = ValueKind::Coups,
        .value = {"M", "M"},
        .summary = {"Coups je Spiel höchstens", "at most M coups per game"},
        .uses = {Use([](SimulateSettings & s) -> auto& { return s.run.maxCoups; }),
            Use([](ExactSettings& s) -> auto& { return s.run.maxCoups; }, {.fallback = NoCap}),
            Use([](SweepSettings& s) -> auto& { return s.run.maxCoups; }, {.fallback = NoCap})}},
    OptionDefinition{.name = "--seed",
        .kind = ValueKind::Seed,
        .value = {"X", "X"},
        .summary = {"Startwert der Zufallszahlen", "seed of the random numbers"},
        .uses = {Use([](SimulateSettings & s) -> auto& { return s.run.seed; })}},
    OptionDefinition{.name = "--threads",
        .kind = ValueKind::Threads,
        .value = {"K", "K"},
        .summary = {"Threads", "threads"},
        .uses = {Use([](SimulateSettings & s) -> auto& { return s.run.threads; }, {.fallback = Cores}),
            Use([](SweepSettings& s) -> auto& { return s.threads; }, {.fallback = Cores})}},
    OptionDefinition{.name = "--through",
        .summary = {"jede Datei ganz spielen, ihre erste Mitteilung getrennt nennen",
            "play every file to its end, report its first notice apart"},
        .uses = {Use([](BacktestSettings & s) -> auto& { return s.run.through; }, {.excludes = "--restart"})}},
    OptionDefinition{.name = "--restart",
        .summary = {"nach jeder Mitteilung ein neues Spiel, verglichen mit der exakten Rechnung",
            "a new game after each notice, compared with the exact figures"},
        .uses = {Use([](BacktestSettings & s) -> auto& { return s.run.restart; })}},
    OptionDefinition{.name = "--json",
        .summary = {"Bericht als JSON", "the report as one JSON object"},
        .uses = {Use([](SimulateSettings & s) -> auto& { return s.json; }),
            Use([](BacktestSettings& s) -> auto& { return s.json; }),
            Use([](ExactSettings& s) -> auto& { return s.json; }),
            Use([](SweepSettings& s) -> auto& { return s.json; }, {.excludes = "--csv"})}},
    OptionDefinition{.name = "--csv",
        .kind = ValueKind::Table,
        .value = {"DATEI", "FILE"},
        .summary = {"eine CSV-Zeile je Paar, - für die Standardausgabe (statt des Berichts)",
            "one CSV row per pair, - for standard output (instead of the report)"},
        .uses = {Use([](SweepSettings & s) -> auto& { return s.csv; })}},
    OptionDefinition{.name = "--trace",
        .kind = ValueKind::Table,
        .value = {"DATEI", "FILE"},
        .summary = {"eine CSV-Zeile je Coup, - für die Standardausgabe (der Bericht geht dann auf die "
                    "Fehlerausgabe); mit --restart nennt die erste Spalte das Spiel",
            "one CSV row per coup, - for standard output (the report then goes to standard error); with "
            "--restart the first column names the game"},
        .uses = {Use([](BacktestSettings & s) -> auto& { return s.trace; })}},
    OptionDefinition{.name = "--csv-format",
        .kind = ValueKind::Choice,
        .value = {"de|plain", "de|plain"},
        .summary = {"die Form der CSV-Zeilen: de mit Semikolons und Dezimalkommas, wie sie eine deutsche "
                    "Tabellenkalkulation öffnet; plain mit Kommas und Dezimalpunkten für Programme",
            "the form of the CSV rows: de with semicolons and decimal commas, as a German spreadsheet opens "
            "them; plain with commas and decimal points for programs"},
        .uses
        = {Use([](BacktestSettings & s) -> auto& { return s.csvForm; }, {.fallback = CsvDefault, .needs = "--trace"}),
            Use([](SweepSettings& s) -> auto& { return s.csvForm; }, {.fallback = CsvDefault, .needs = "--csv"})}},
    OptionDefinition{.name = "--plot",
        .kind = ValueKind::Chart,
        .value = {"DATEI", "FILE"},
        .summary = {"ein Diagramm", "a chart"},
        .uses = {Use([](SimulateSettings & s) -> auto& { return s.plot; }),
            Use([](BacktestSettings& s) -> auto& { return s.plot; }, {.excludes = "--restart"}),
            Use([](ExactSettings& s) -> auto& { return s.plot; }),
            Use([](SweepSettings& s) -> auto& { return s.plot; })}},
    OptionDefinition{
        .name = "--help", .alias = "-h", .summary = {"diese Hilfe", "print this help"}, .scope = Scope::Everywhere},
    OptionDefinition{.name = "--version",
        .summary = {"Name und Version des Programms", "print the program's name and version"},
        .scope = Scope::Alone},
};

// What the rows name of each other is a row of the same command.
consteval bool NamesResolve()
{
    const auto find = [](std::string_view name, Command command) {
        return std::any_of(OptionTable.begin(), OptionTable.end(), [&](const OptionDefinition& option) {
            return option.name == name
                && std::any_of(option.uses.begin(), option.uses.end(),
                    [&](const OptionUse& use) { return use.command == command; });
        });
    };
    for (const OptionDefinition& option : OptionTable) {
        for (const OptionUse& use : option.uses) {
            if ((!use.details.excludes.empty() && !find(use.details.excludes, use.command))
                || (!use.details.needs.empty() && !find(use.details.needs, use.command))) {
                return false;
            }
        }
    }
    return true;
}
static_assert(NamesResolve(), "an option names an option its command does not take");

constexpr std::array CommandTable{
    CommandDefinition{Command::Simulate, "simulate", {},
        {"spielt auf Zufallszahlen, neben jeder Schätzung der exakte Wert",
            "plays games on random numbers, with the exact figure beside every estimate"},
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
        [](unsigned cores) -> Settings {
            SimulateSettings settings;
            settings.run.threads = Threads(cores);
            return settings;
        },
        nullptr, CheckSimulate},
    CommandDefinition{Command::Backtest, "backtest", {"DATEI...", "FILE..."},
        {"spielt die Zahlen von Spieldateien nach", "plays the numbers of spin files"},
        {"backtest spielt jede Datei als ein Spiel, mit --restart als eine Folge von Spielen. Ein Spiel endet bei "
         "der ersten Mitteilung (Gewinnziel vor Verlustgrenze) oder am Dateiende; --through spielt jede Datei ganz "
         "und nennt ihre erste Mitteilung getrennt. --restart beginnt nach jeder Mitteilung ein neues Spiel mit der "
         "nächsten Zahl der Datei und vergleicht die beendeten Spiele mit der exakten Rechnung.\n"
         "Spieldateien: Zahlen 0 bis 36, getrennt durch Leerraum, Kommas oder Semikolons; # leitet einen "
         "Kommentar bis zum Zeilenende ein. Zeilenenden CRLF und ein Byte-Order-Mark am Dateianfang sind erlaubt. "
         "„-“ als DATEI liest die Standardeingabe, einmal.",
            "backtest plays every file as one game, with --restart as a series of games. A game ends at its first "
            "notice (profit target before loss limit) or at the end of the file; --through plays every file to its "
            "end and reports its first notice apart. --restart starts a new game on the number after each notice "
            "(the unfinished last game counts as the end of the file) and compares the finished games with the "
            "exact figures: the share of target games against the exact probability with a two-sided exact "
            "binomial p-value, and the result per game.\n"
            "A spin file holds numbers 0 to 36 separated by white space, commas or semicolons; # starts a comment "
            "to the end of the line. CRLF line ends and a byte-order mark at the start of the file are accepted. "
            "\"-\" as a FILE reads standard input, once."},
        {"Die Stufen S + T und S - L müssen in diesem Bereich liegen.",
            "The levels S + T and S - L must lie in this range."},
        [](unsigned) -> Settings { return BacktestSettings{}; },
        [](Settings& settings, std::string file) {
            std::get<BacktestSettings>(settings).files.push_back(std::move(file));
        },
        CheckBacktest},
    CommandDefinition{Command::Exact, "exact", {}, {"rechnet dieselben Zahlen exakt aus", "computes them exactly"},
        {"exact rechnet dieselben Zahlen wie simulate exakt aus, für unabhängige, gleichverteilte Zahlen: ohne "
         "--max-coups bis weniger als 10^-12 offen bleibt, mit --max-coups für Spiele von höchstens M Coups. "
         "Einstellungen, deren Rechnung Minuten dauern oder mehr als 2 GiB Speicher brauchen würde, werden abgelehnt.",
            "exact computes the figures of simulate exactly, for independent, uniform spins: without --max-coups "
            "until less than 10^-12 is left undecided, with --max-coups for games of at most M coups. Settings "
            "whose computation would take minutes or more than 2 GiB of memory are refused."},
        {"Die Stufen S + T und S - L müssen mit jedem Saldo, den ein Coup von ihnen aus erreicht, in diesem "
         "Bereich liegen.",
            "The levels S + T and S - L, and every balance one coup takes beyond them, must lie in this range."},
        [](unsigned) -> Settings { return ExactSettings{}; }, nullptr, CheckExact},
    CommandDefinition{Command::Sweep, "sweep", {},
        {"rechnet exakt für ein Raster aus Gewinnvorgaben und Verlusten",
            "computes them exactly for a grid of targets and loss limits"},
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
        [](unsigned cores) -> Settings {
            SweepSettings settings;
            settings.threads = Threads(cores);
            return settings;
        },
        nullptr, CheckSweepSettings},
};

constexpr std::array UsageNoteTable{
    Text{"Der Wert einer Option folgt ihr als nächstes Wort oder nach „=“ (--games=1000); jede Option darf einmal "
         "stehen. „--“ beendet die Optionen: jedes Wort danach ist eine Datei, auch eines, das mit - beginnt.",
        "An option's value follows it as the next word or after \"=\" (--games=1000); each option may be given "
        "once. \"--\" ends the options: every word after it is a file, also one that begins with -."},
    Text{"kolvarin-sim help BEFEHL zeigt die Hilfe des Befehls wie kolvarin-sim BEFEHL --help.",
        "kolvarin-sim help COMMAND shows the command's help, as kolvarin-sim COMMAND --help does."},
    Text{"Dauert ein Lauf länger als eine Sekunde, zeigt die Standardfehlerausgabe einen Fortschrittsbalken, wenn "
         "sie ein Terminal ist; vor dem Bericht verschwindet er.",
        "A run that lasts longer than a second shows a progress bar on standard error when that is a terminal; "
        "the bar is cleared before the report."},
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
        {"Einstellungen, deren Stufen oder Salden den 32-Bit-Zahlenbereich verlassen würden",
            "settings whose levels or balances would leave the 32-bit range"},
        AllCommands},
    ExitCause{ExitUsage,
        {"Einstellungen, deren exakte Rechnung Minuten dauern oder mehr als 2 GiB Speicher brauchen würde",
            "settings whose exact computation would take minutes or need more than 2 GiB of memory"},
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
    case ValueKind::Choice:
        break;
    }
    return {0, 0};
}

bool StatesOwnRange(ValueKind kind)
{
    return kind != ValueKind::Amount && kind != ValueKind::Grid && RangeOf(kind).highest != 0;
}

OwnedText RangeText(NumberRange range)
{
    return {GermanRange(range), std::to_string(range.lowest) + " to " + std::to_string(range.highest)};
}

std::span<const CommandDefinition> Commands()
{
    return CommandTable;
}

std::span<const OptionDefinition> Options()
{
    return OptionTable;
}

std::span<const ExitCause> ExitCauses()
{
    return ExitTable;
}

std::span<const Text> UsageNotes()
{
    return UsageNoteTable;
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

const OptionDefinition* FindOption(std::string_view name)
{
    const auto* found
        = std::find_if(OptionTable.begin(), OptionTable.end(), [name](const OptionDefinition& definition) {
              return definition.name == name || (!definition.alias.empty() && definition.alias == name);
          });
    return found == OptionTable.end() ? nullptr : found;
}

const OptionUse* FindUse(Command command, const OptionDefinition& option)
{
    const auto found = std::find_if(
        option.uses.begin(), option.uses.end(), [command](const OptionUse& use) { return use.command == command; });
    return command == Command::Help || found == option.uses.end() ? nullptr : &*found;
}

bool Takes(Command command, const OptionDefinition& option)
{
    switch (option.scope) {
    case Scope::Everywhere:
        return true;
    case Scope::Alone:
        return command == Command::Help;
    case Scope::Commands:
        break;
    }
    return FindUse(command, option) != nullptr;
}

std::vector<const OptionDefinition*> OptionsOf(Command command)
{
    std::vector<const OptionDefinition*> options;
    for (const OptionDefinition& option : OptionTable) {
        if (Takes(command, option)) {
            options.push_back(&option);
        }
    }
    return options;
}

bool CausedBy(const ExitCause& cause, Command command)
{
    return std::find(cause.commands.begin(), cause.commands.end(), command) != cause.commands.end();
}

std::vector<const OptionDefinition*> ExcludedWith(Command command, const OptionDefinition& option)
{
    std::vector<const OptionDefinition*> excluded;
    for (const OptionDefinition& other : OptionTable) {
        const OptionUse* mine = FindUse(command, option);
        const OptionUse* theirs = FindUse(command, other);
        if ((mine != nullptr && theirs != nullptr && mine->details.excludes == other.name)
            || (theirs != nullptr && mine != nullptr && theirs->details.excludes == option.name)) {
            excluded.push_back(&other);
        }
    }
    return excluded;
}

std::vector<std::string_view> ChartEndings(const BuildFeatures* build)
{
    if (build != nullptr && !build->svg) {
        return {".png"};
    }
    return {".png", ".svg"};
}

std::vector<SynopsisItem> Synopsis(Command command)
{
    std::vector<SynopsisItem> items;
    const OptionDefinition* previous = nullptr;
    for (const OptionDefinition* option : OptionsOf(command)) {
        if (option->scope != Scope::Commands) {
            continue;
        }
        const bool required = FindUse(command, *option)->details.required;
        const std::vector<const OptionDefinition*> excluded = ExcludedWith(command, *option);
        if (!items.empty() && !required && !items.back().required
            && std::find(excluded.begin(), excluded.end(), previous) != excluded.end()) {
            items.back().options.push_back(option);
        } else {
            items.push_back({{option}, required});
        }
        previous = option;
    }
    return items;
}

std::vector<Text> AmountNames(Command command)
{
    std::vector<Text> names;
    bool grid = false;
    for (const OptionDefinition* option : OptionsOf(command)) {
        if (option->kind == ValueKind::Amount) {
            names.push_back(option->value);
        } else if (option->kind == ValueKind::Grid && !grid) {
            grid = true;
            // "A:B:SCHRITT" and "A:B:STEP" name the same parts.
            Text rest = option->value;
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
