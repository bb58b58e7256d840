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
void CheckRange(const Arguments& arguments)
{
    const bool simulate = arguments.command == Command::Simulate;
    const sim::GameSettings& game = simulate ? arguments.simulate.game : arguments.backtest.game;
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

} // namespace

Arguments ParseArguments(const std::vector<std::string>& words, unsigned defaultThreads, bool plots)
{
    Arguments arguments;
    arguments.simulate.threads = std::clamp(defaultThreads, 1U, MaxThreads);
    Words input(words);
    if (input.Done()) {
        throw UsageError("Befehl fehlt: simulate oder backtest");
    }
    const std::string command = input.Take();
    if (command == "--help" || command == "-h" || command == "help") {
        return arguments;
    }
    if (command == "simulate") {
        arguments.command = Command::Simulate;
    } else if (command == "backtest") {
        arguments.command = Command::Backtest;
    } else {
        throw UsageError("unbekannter Befehl „" + command + "“: simulate oder backtest");
    }
    const bool simulate = arguments.command == Command::Simulate;
    auto& game = simulate ? arguments.simulate.game : arguments.backtest.game;
    bool optionsEnded = false;
    while (!input.Done()) {
        std::string word = input.Take();
        if (optionsEnded || word.size() < 2 || word[0] != '-') {
            if (simulate) {
                throw UsageError("simulate liest keine Datei: „" + word + "“");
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
        const auto only = [&](bool forSimulate) {
            if (forSimulate != simulate) {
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
            game.target = ParseAmount(word, input.Value(word, inlineValue));
        } else if (word == "--limit") {
            game.limit = ParseAmount(word, input.Value(word, inlineValue));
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
            arguments.plot = std::move(path);
        } else if (word == "--games") {
            only(true);
            arguments.simulate.games = ParseNumber<std::uint64_t>(
                word, input.Value(word, inlineValue), 1, std::numeric_limits<std::int64_t>::max());
        } else if (word == "--max-coups") {
            only(true);
            arguments.simulate.maxCoups = ParseNumber<std::int32_t>(
                word, input.Value(word, inlineValue), 1, std::numeric_limits<std::int32_t>::max());
        } else if (word == "--seed") {
            only(true);
            arguments.simulate.seed = ParseNumber<std::uint64_t>(
                word, input.Value(word, inlineValue), 0, std::numeric_limits<std::uint64_t>::max());
        } else if (word == "--threads") {
            only(true);
            arguments.simulate.threads = ParseNumber<unsigned>(word, input.Value(word, inlineValue), 1, MaxThreads);
        } else if (word == "--through") {
            only(false);
            flag();
            arguments.backtest.through = true;
        } else if (word == "--trace") {
            only(false);
            arguments.trace = input.Value(word, inlineValue);
            if (arguments.trace->empty()) {
                throw UsageError("Option --trace braucht einen Dateinamen oder -");
            }
        } else {
            throw UsageError("unbekannte Option „" + word + "“");
        }
    }
    if (!simulate && arguments.files.empty()) {
        throw UsageError("backtest braucht mindestens eine Datei");
    }
    CheckRange(arguments);
    return arguments;
}

std::string UsageText()
{
    return "Aufruf:\n"
           "  kolvarin-sim simulate [--games N] [--max-coups M] [--start S] [--target T] [--limit L]\n"
           "                        [--seed X] [--threads K] [--json] [--plot DATEI.png|DATEI.svg]\n"
           "  kolvarin-sim backtest DATEI... [--start S] [--target T] [--limit L] [--through]\n"
           "                        [--json] [--trace DATEI.csv|-] [--plot DATEI.png|DATEI.svg]\n"
           "\n"
           "simulate spielt N Spiele auf gleichverteilten Zahlen 0 bis 36, backtest spielt jede Datei\n"
           "als ein Spiel. Ein Spiel endet bei der ersten Mitteilung (Gewinnziel vor Verlustgrenze),\n"
           "nach M Coups oder am Dateiende; --through spielt jede Datei ganz.\n"
           "\n"
           "  --games N       Spiele (100000)           --max-coups M   Coups je Spiel höchstens (1000)\n"
           "  --start S       Anfangssaldo (100)        --target T      Gewinnvorgabe (50)\n"
           "  --limit L       maximaler Verlust (50)    --seed X        Startwert der Zufallszahlen (1)\n"
           "  --threads K     Threads (Anzahl Kerne)    --json          Bericht als JSON\n"
           "  --trace DATEI   eine CSV-Zeile je Coup, - für die Standardausgabe (der Bericht geht dann\n"
           "                  auf die Fehlerausgabe)\n"
           "  --plot DATEI    Diagramm als PNG oder SVG\n"
           "\n"
           "Spieldateien: Zahlen 0 bis 36, getrennt durch Leerraum, Kommas oder Semikolons; # leitet\n"
           "einen Kommentar bis zum Zeilenende ein.\n"
           "Exit-Status: 0 erfolgreich; 1 Fehler im Inhalt einer Spieldatei, beim Lesen oder Schreiben;\n"
           "2 falscher Aufruf oder eine Datei, die sich nicht öffnen oder anlegen lässt.\n";
}

} // namespace simcli
