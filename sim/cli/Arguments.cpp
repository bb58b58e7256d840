#include "Arguments.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string_view>
#include <utility>

namespace simcli {

namespace {

constexpr unsigned MaxThreads = 1024;
#if defined(_WIN32)
constexpr bool SvgPlots = false; // the Windows build's Qt has no Qt Svg
#else
constexpr bool SvgPlots = true;
#endif

// An option's value: the rest of "--name=value", or the next word.
class Words {
public:
    explicit Words(const std::vector<std::string>& words)
        : words_(words)
    {
    }

    [[nodiscard]] bool Done() const { return next_ >= words_.size(); }
    std::string Take() { return words_[next_++]; }
    std::string Value(const std::string& option, std::optional<std::string>& inlineValue)
    {
        if (inlineValue) {
            return *std::exchange(inlineValue, std::nullopt);
        }
        if (Done()) {
            throw UsageError("Option " + option + " braucht einen Wert");
        }
        return Take();
    }

private:
    const std::vector<std::string>& words_;
    std::size_t next_ = 0;
};

template <typename Integer>
Integer ParseNumber(const std::string& option, const std::string& text, Integer lowest, Integer highest)
{
    Integer value{};
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // One optional "+" before the digits; from_chars takes a "-" itself.
    if (!text.empty() && text.front() == '+' && text.size() > 1 && text[1] != '-') {
        ++first;
    }
    const auto [end, error] = std::from_chars(first, last, value);
    if (first == last || error != std::errc{} || end != last || value < lowest || value > highest) {
        throw UsageError("Option " + option + ": „" + text + "“ ist keine ganze Zahl von " + std::to_string(lowest)
            + " bis " + std::to_string(highest));
    }
    return value;
}

std::int32_t ParseAmount(const std::string& option, const std::string& text)
{
    return ParseNumber<std::int32_t>(
        option, text, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
}

bool EndsWith(std::string_view text, std::string_view suffix)
{
    if (text.size() < suffix.size()) {
        return false;
    }
    return std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<std::ptrdiff_t>(suffix.size()),
        [](char a, char b) { return a == static_cast<char>(std::tolower(static_cast<unsigned char>(b))); });
}

// Refuses settings under which the engine's 32-bit balance or levels would wrap.
void CheckRange(const Arguments& arguments, const sim::GameSettings& game)
{
    const bool simulate = arguments.command == Command::Simulate;
    if (!sim::LevelsFit(game)) {
        throw UsageError("Anfangssaldo mit Gewinnvorgabe oder maximalem Verlust liegt außerhalb von "
            + std::to_string(std::numeric_limits<std::int32_t>::min()) + " bis "
            + std::to_string(std::numeric_limits<std::int32_t>::max()));
    }
    if (simulate && arguments.simulate.maxCoups > sim::SafeCoups(game)) {
        throw UsageError("mit Anfangssaldo " + std::to_string(game.start) + " bleibt der Saldo nur bis "
            + std::to_string(sim::SafeCoups(game)) + " Coups je Spiel im Zahlenbereich (--max-coups)");
    }
}

// The sweep's grids and their cost; the core's one-line messages become usage errors.
void CheckGrid(
    Arguments& arguments, const std::optional<std::string>& targets, const std::optional<std::string>& limits)
{
    if (!targets || !limits) {
        throw UsageError("sweep braucht --targets A:B:SCHRITT und --limits A:B:SCHRITT");
    }
    try {
        arguments.sweep.targets = sim::ParseGridRange(*targets, "--targets");
        arguments.sweep.limits = sim::ParseGridRange(*limits, "--limits");
        sim::CheckSweep(arguments.sweep);
    } catch (const sim::ExactError& error) {
        throw UsageError(error.what());
    }
}

std::string_view Name(Command command)
{
    switch (command) {
    case Command::Simulate:
        return "simulate";
    case Command::Backtest:
        return "backtest";
    case Command::Exact:
        return "exact";
    case Command::Sweep:
        return "sweep";
    case Command::Help:
        break;
    }
    return "help";
}

} // namespace

Arguments ParseArguments(const std::vector<std::string>& words, unsigned defaultThreads, bool plots)
{
    Arguments arguments;
    arguments.simulate.threads = std::clamp(defaultThreads, 1U, MaxThreads);
    Words input(words);
    if (input.Done()) {
        throw UsageError("Befehl fehlt: simulate, backtest, exact oder sweep");
    }
    const std::string command = input.Take();
    if (command == "--help" || command == "-h" || command == "help") {
        return arguments;
    }
    for (const Command known : {Command::Simulate, Command::Backtest, Command::Exact, Command::Sweep}) {
        if (command == Name(known)) {
            arguments.command = known;
        }
    }
    if (arguments.command == Command::Help) {
        throw UsageError("unbekannter Befehl „" + command + "“: simulate, backtest, exact oder sweep");
    }
    const Command current = arguments.command;
    const bool simulate = current == Command::Simulate;
    // The sweep takes only the starting balance of these settings.
    sim::GameSettings sweepGame;
    sim::GameSettings& game = simulate ? arguments.simulate.game
        : current == Command::Backtest ? arguments.backtest.game
        : current == Command::Exact    ? arguments.exact.game
                                       : sweepGame;
    std::optional<std::string> targets;
    std::optional<std::string> limits;
    bool optionsEnded = false;
    while (!input.Done()) {
        std::string word = input.Take();
        if (optionsEnded || word.size() < 2 || word[0] != '-') {
            if (current != Command::Backtest) {
                std::string message = command;
                message += " liest keine Datei: „";
                message += word;
                message += "“";
                throw UsageError(message);
            }
            arguments.files.push_back(word);
            continue;
        }
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        std::optional<std::string> inlineValue;
        if (const auto equals = word.find('='); equals != std::string::npos) {
            inlineValue = word.substr(equals + 1);
            word.resize(equals);
        }
        const auto only = [&](std::initializer_list<Command> commands) {
            if (std::find(commands.begin(), commands.end(), current) == commands.end()) {
                std::string message = "Option " + word;
                message += " gilt nicht für ";
                message += command;
                throw UsageError(message);
            }
        };
        const auto flag = [&] {
            if (inlineValue) {
                throw UsageError("Option " + word + " nimmt keinen Wert");
            }
        };
        if (word == "--help" || word == "-h") {
            arguments.command = Command::Help;
            return arguments;
        }
        if (word == "--start") {
            game.start = ParseAmount(word, input.Value(word, inlineValue));
        } else if (word == "--target") {
            only({Command::Simulate, Command::Backtest, Command::Exact});
            game.target = ParseAmount(word, input.Value(word, inlineValue));
        } else if (word == "--limit") {
            only({Command::Simulate, Command::Backtest, Command::Exact});
            game.limit = ParseAmount(word, input.Value(word, inlineValue));
        } else if (word == "--targets") {
            only({Command::Sweep});
            targets = input.Value(word, inlineValue);
        } else if (word == "--limits") {
            only({Command::Sweep});
            limits = input.Value(word, inlineValue);
        } else if (word == "--csv") {
            only({Command::Sweep});
            arguments.csv = input.Value(word, inlineValue);
            if (arguments.csv->empty()) {
                throw UsageError("Option --csv braucht einen Dateinamen oder -");
            }
        } else if (word == "--json") {
            flag();
            arguments.json = true;
        } else if (word == "--plot") {
            std::string path = input.Value(word, inlineValue);
            if (!plots) {
                throw UsageError("Option --plot: dieser Build zeichnet keine Diagramme");
            }
            if (!EndsWith(path, ".png") && !EndsWith(path, ".svg")) {
                throw UsageError("Option --plot: der Dateiname muss auf .png oder .svg enden: „" + path + "“");
            }
            if (!SvgPlots && EndsWith(path, ".svg")) {
                throw UsageError("Option --plot: unter Windows nur PNG, kein SVG: „" + path + "“");
            }
            arguments.plot = std::move(path);
        } else if (word == "--games") {
            only({Command::Simulate});
            arguments.simulate.games = ParseNumber<std::uint64_t>(
                word, input.Value(word, inlineValue), 1, std::numeric_limits<std::int64_t>::max());
        } else if (word == "--max-coups") {
            only({Command::Simulate, Command::Exact, Command::Sweep});
            const auto maxCoups = ParseNumber<std::int32_t>(
                word, input.Value(word, inlineValue), 1, std::numeric_limits<std::int32_t>::max());
            arguments.simulate.maxCoups = maxCoups;
            arguments.exact.maxCoups = maxCoups;
            arguments.sweep.maxCoups = maxCoups;
        } else if (word == "--seed") {
            only({Command::Simulate});
            arguments.simulate.seed = ParseNumber<std::uint64_t>(
                word, input.Value(word, inlineValue), 0, std::numeric_limits<std::uint64_t>::max());
        } else if (word == "--threads") {
            only({Command::Simulate, Command::Sweep});
            arguments.simulate.threads = ParseNumber<unsigned>(word, input.Value(word, inlineValue), 1, MaxThreads);
        } else if (word == "--through") {
            only({Command::Backtest});
            flag();
            arguments.backtest.through = true;
        } else if (word == "--restart") {
            only({Command::Backtest});
            flag();
            arguments.backtest.restart = true;
        } else if (word == "--trace") {
            only({Command::Backtest});
            arguments.trace = input.Value(word, inlineValue);
            if (arguments.trace->empty()) {
                throw UsageError("Option --trace braucht einen Dateinamen oder -");
            }
        } else {
            throw UsageError("unbekannte Option „" + word + "“");
        }
    }
    if (current == Command::Backtest && arguments.files.empty()) {
        throw UsageError("backtest braucht mindestens eine Datei");
    }
    // A restarted file has no single first notice to play through to.
    if (arguments.backtest.restart && arguments.backtest.through) {
        throw UsageError("--restart und --through schließen einander aus");
    }
    if (arguments.backtest.restart && arguments.plot) {
        throw UsageError("--plot gilt nicht mit --restart");
    }
    if (arguments.csv && arguments.json) {
        throw UsageError("--json und --csv schließen einander aus");
    }
    if (current == Command::Sweep) {
        arguments.sweep.start = sweepGame.start;
        CheckGrid(arguments, targets, limits);
    } else {
        CheckRange(arguments, game);
    }
    return arguments;
}

std::string UsageText(bool plots)
{
    return "Aufruf:\n"
           "  kolvarin-sim simulate [--games N] [--max-coups M] [--start S] [--target T] [--limit L]\n"
           "                        [--seed X] [--threads K] [--json] [--plot DATEI.png|DATEI.svg]\n"
           "  kolvarin-sim backtest DATEI... [--start S] [--target T] [--limit L] [--through | --restart]\n"
           "                        [--json] [--trace DATEI.csv|-] [--plot DATEI.png|DATEI.svg]\n"
           "  kolvarin-sim exact [--start S] [--target T] [--limit L] [--max-coups M] [--json]\n"
           "                        [--plot DATEI.png|DATEI.svg]\n"
           "  kolvarin-sim sweep --targets A:B:SCHRITT --limits A:B:SCHRITT [--start S] [--max-coups M]\n"
           "                        [--threads K] [--json | --csv DATEI.csv|-] [--plot DATEI.png|DATEI.svg]\n"
           "\n"
           "simulate spielt N Spiele auf gleichverteilten Zahlen 0 bis 36, backtest spielt jede Datei\n"
           "als ein Spiel. Ein Spiel endet bei der ersten Mitteilung (Gewinnziel vor Verlustgrenze),\n"
           "nach M Coups oder am Dateiende; --through spielt jede Datei ganz und nennt ihre erste\n"
           "Mitteilung getrennt. --restart beginnt nach jeder Mitteilung ein neues Spiel mit der\n"
           "nächsten Zahl der Datei und vergleicht die beendeten Spiele mit der exakten Rechnung\n"
           "(die Spur nennt dann in der ersten Spalte das Spiel).\n"
           "exact rechnet dieselben Zahlen exakt aus, ohne Coup-Grenze, bis weniger als 10^-12\n"
           "offen bleibt; sweep rechnet exakt für jedes Paar aus Gewinnvorgabe und maximalem Verlust\n"
           "(Raster von A bis B in Schritten von SCHRITT, höchstens 1.000.000 Paare).\n"
           "simulate nennt neben jeder Schätzung den exakten Wert.\n"
           "\n"
           "  --games N       Spiele (100000)           --max-coups M   Coups je Spiel höchstens\n"
           "  --start S       Anfangssaldo (100)                        (simulate 1000, sonst keine Grenze)\n"
           "  --target T      Gewinnvorgabe (50)        --limit L       maximaler Verlust (50)\n"
           "  --seed X        Startwert der Zufallszahlen (1)\n"
           "  --threads K     Threads (Anzahl Kerne)    --json          Bericht als JSON\n"
           "  --trace DATEI   eine CSV-Zeile je Coup, - für die Standardausgabe (der Bericht geht dann\n"
           "                  auf die Fehlerausgabe)\n"
           "  --csv DATEI     eine CSV-Zeile je Paar, - für die Standardausgabe (statt des Berichts)\n"
           "  --plot DATEI    Diagramm als PNG oder SVG"
        + std::string(plots ? (SvgPlots ? "" : " (unter Windows nur PNG)")
                            : " (nicht in diesem Build: er zeichnet keine Diagramme)")
        + "\n"
          "\n"
          "Spieldateien: Zahlen 0 bis 36, getrennt durch Leerraum, Kommas oder Semikolons; # leitet\n"
          "einen Kommentar bis zum Zeilenende ein.\n"
          "Exit-Status: 0 erfolgreich; 1 Fehler im Inhalt einer Spieldatei, beim Lesen oder Schreiben;\n"
          "2 falscher Aufruf oder eine Datei, die sich nicht öffnen oder anlegen lässt.\n";
}

} // namespace simcli
