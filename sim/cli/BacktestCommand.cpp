// kolvarin-sim backtest: spin files played with the engine, each as one game or,
// with restarts, as a series of games compared with the exact figures.
#include "CommandOutput.h"
#include "Commands.h"
#include "Progress.h"
#include "TraceWriter.h"
#include "report/Report.h"
#include "stats/RestartComparison.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <stdexcept>
#include <vector>

namespace simcli {

namespace {

// The games a JSON report of restarted files lists, some 40 bytes of memory each: the
// text report needs none of them.
constexpr std::uint64_t MaxListedGames = 10'000'000;

// One file played as a series of games, each counted in the tally and the comparison
// as it ends; with `listed`, each is also kept for the report.
sim::FileResult PlayRestarting(const sim::GameSettings& settings, sim::SpinReader& reader, sim::Tally& tally,
    sim::RestartComparison& comparison, std::uint64_t* listed, TraceWriter* trace)
{
    sim::FileResult result{
        reader.Path(), sim::PlayedGame{1, 0, 0, 0, settings.start, sim::StopReason::End}, std::nullopt, {}, {}};
    sim::CoupObserver observer;
    if (trace != nullptr) {
        observer = [trace](const sim::CoupRecord& record) { trace->Add(record); };
    }
    sim::PlayFileRestarting(
        settings, reader,
        [&](const sim::Game& game, const sim::PlayedGame& played) {
            tally.Add(game, played.stop);
            comparison.Add(played.stop, played.finalBalance);
            ++result.games[sim::IndexOf(played.stop)];
            result.played.coups += played.coups;
            result.played.bettingCoups += played.bettingCoups;
            result.played.hits += played.hits;
            result.played.finalBalance = played.finalBalance;
            result.played.stop = played.stop;
            if (!result.firstNotice && played.stop != sim::StopReason::End) {
                result.firstNotice = sim::Notice{played.stop, played.firstCoup + played.coups - 1, played.finalBalance};
            }
            if (listed != nullptr) {
                if (++*listed > MaxListedGames) {
                    throw std::runtime_error("--json mit --restart listet höchstens 10.000.000 Spiele; der Bericht "
                                             "ohne --json zählt beliebig viele");
                }
                result.listed.push_back(played);
            }
        },
        observer);
    return result;
}

// The inputs an output must not name; standard input as the file it reads.
std::vector<std::string> InputFiles(const std::vector<std::string>& files)
{
    std::vector<std::string> inputs = files;
    for (std::string& input : inputs) {
        if (input == sim::StandardInput) {
            input = "/dev/stdin";
        }
    }
    return inputs;
}

} // namespace

int RunBacktest(const BacktestSettings& arguments)
{
    // Every file must open before anything is played (a file that cannot be opened
    // is a usage error), and every output must be creatable and name no input.
    if (std::count(arguments.files.begin(), arguments.files.end(), sim::StandardInput) > 1) {
        throw sim::SpinFileOpenError(std::string(sim::StandardInputName) + ": lässt sich nur einmal lesen");
    }
    std::uint64_t totalBytes = 0;
    for (const std::string& path : arguments.files) {
        totalBytes += sim::SpinReader(path).Size();
    }
    const std::vector<std::string> inputs = InputFiles(arguments.files);
    std::unique_ptr<OutputFile> traceFile;
    std::unique_ptr<OutputFile> plot;
    if (arguments.trace && *arguments.trace != "-") {
        traceFile = std::make_unique<OutputFile>(*arguments.trace, inputs);
    }
    if (arguments.plot) {
        if (traceFile && SameTarget(*arguments.plot, *arguments.trace)) {
            throw OutputRefused(*arguments.plot + ": Spur und Diagramm brauchen verschiedene Dateien");
        }
        plot = std::make_unique<OutputFile>(*arguments.plot, inputs);
    }
    // One pass over the files: a trace file is renamed into place only when every
    // file was read without error; on standard output the rows stream out.
    std::unique_ptr<TraceWriter> trace;
    const char separator = sim::CsvSeparator(CsvFormFor(arguments.csvForm, arguments.trace.value_or("-")));
    if (traceFile) {
        trace = std::make_unique<TraceWriter>(traceFile->Stream(), traceFile->Path(), arguments.run.restart, separator);
    } else if (arguments.trace) {
        trace = std::make_unique<TraceWriter>(stdout, "", arguments.run.restart, separator);
    }

    const sim::BacktestSettings& settings = arguments.run;
    sim::Tally tally(settings.game.start);
    sim::RestartComparison comparison(settings.game.start);
    std::uint64_t listedGames = 0;
    std::vector<sim::FileResult> results;
    std::vector<BalanceLine> lines;
    std::atomic<std::uint64_t> bytesDone{0};
    {
        const ProgressBar progress(bytesDone, totalBytes);
        for (const std::string& path : arguments.files) {
            sim::SpinReader reader(path);
            reader.CountBytesIn(&bytesDone);
            if (settings.restart) {
                results.push_back(PlayRestarting(
                    settings.game, reader, tally, comparison, arguments.json ? &listedGames : nullptr, trace.get()));
                continue;
            }
            sim::Game game(settings.game);
            sim::BalanceTrack track;
            track.Add(0, game.State().Balance);
            sim::CoupObserver observer;
            if (trace || plot) {
                observer = [&trace, &track, drawn = plot != nullptr](const sim::CoupRecord& record) {
                    if (trace) {
                        trace->Add(record);
                    }
                    if (drawn) {
                        track.Add(record.coup, record.balance);
                    }
                };
            }
            const sim::BacktestOutcome outcome = sim::PlayFile(game, reader, settings.through, observer);
            tally.Add(game, outcome.stop);
            results.push_back(
                {reader.Path(), {1, game.Coups(), game.BettingCoups(), game.Hits(), game.State().Balance, outcome.stop},
                    outcome.firstNotice, {}, {}, outcome.unplayed});
            if (plot) {
                lines.push_back({reader.Path(), track.Points(), outcome.firstNotice});
            }
        }
    }
    Outputs outputs;
    if (traceFile) {
        outputs.Finish(*traceFile, [&] { trace->Flush(); });
    } else if (trace) {
        outputs.Finish([&] { trace->Flush(); });
    }
    if (plot) {
        outputs.Finish(*plot, [&] { WriteOutput(*plot, PlotBacktest(FormatOf(plot->Path()), settings.game, lines)); });
    }
    // With the trace on standard output, the report goes to standard error.
    std::FILE* reportStream = arguments.trace == "-" ? stderr : stdout;
    std::optional<sim::ExactResult> exact;
    if (settings.restart) {
        sim::ExactOptions exactOptions;
        exactOptions.game = settings.game;
        exact = ExactOrNone(exactOptions);
    }
    const sim::ExactResult* exactFigures = exact ? &*exact : nullptr;
    const sim::RestartComparison* restarts = settings.restart ? &comparison : nullptr;
    if (arguments.json) {
        sim::BacktestJson(settings, results, tally, restarts, exactFigures,
            [reportStream](std::string_view piece) { WriteReport(reportStream, piece); });
    } else {
        WriteReport(reportStream, sim::BacktestText(settings, results, tally, restarts, exactFigures));
    }
    return outputs.Status(ExitSuccess);
}

} // namespace simcli
