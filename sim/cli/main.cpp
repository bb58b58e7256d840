// kolvarin-sim: what the betting rule does to the bankroll, simulated on random
// spins or played back from spin files, with the program's own engine.
#include "Arguments.h"
#include "Console.h"
#include "OutputFile.h"
#include "Plot.h"
#include "Progress.h"
#include "exact/Exact.h"
#include "exact/Sweep.h"
#include "play/Backtest.h"
#include "play/Simulate.h"
#include "play/SpinReader.h"
#include "report/ExactReport.h"
#include "report/Report.h"
#include "stats/Statistics.h"

#include <atomic>
#include <cctype>
#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr int ExitFailure = 1; // a spin file's content, reading or writing a file
constexpr int ExitUsage = 2; // the command line, or a file that cannot be opened or created

void Write(std::FILE* stream, const std::string& text)
{
    if (!simcli::WriteText(stream, text)) {
        throw std::runtime_error("Schreibfehler");
    }
}

// The chart's format from the name's extension, .png or .svg in any case (checked
// with the arguments).
simcli::ChartFormat FormatOf(const std::string& path)
{
    std::string extension = path.substr(path.size() >= 4 ? path.size() - 4 : 0);
    for (char& letter : extension) {
        letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    }
    return extension == ".svg" ? simcli::ChartFormat::Svg : simcli::ChartFormat::Png;
}

// Writes the bytes of a chart or a table to its output file; a failure names the target.
void WriteOutput(const simcli::OutputFile& file, const std::string& bytes)
{
    if (std::fwrite(bytes.data(), 1, bytes.size(), file.Stream()) != bytes.size()) {
        throw std::runtime_error(file.Path() + ": Schreibfehler");
    }
}

void Complain(const std::string& message)
{
    simcli::WriteText(stderr, "kolvarin-sim: " + message + "\n");
}

// The CSV trace, written in blocks to a stream: the temporary file of the trace, or
// standard output.
class TraceWriter {
public:
    // With `games`, each row starts with the number of its game.
    TraceWriter(std::FILE* stream, std::string name, bool games)
        : stream_(stream)
        , name_(std::move(name))
        , buffer_(sim::TraceHeader(games))
        , games_(games)
    {
    }

    void Add(const sim::CoupRecord& record)
    {
        sim::AppendTraceRow(buffer_, record, games_);
        if (buffer_.size() >= BlockSize) {
            Flush();
        }
    }

    void Flush()
    {
        if (std::fwrite(buffer_.data(), 1, buffer_.size(), stream_) != buffer_.size()) {
            throw std::runtime_error(name_ + ": Schreibfehler");
        }
        buffer_.clear();
    }

private:
    static constexpr std::size_t BlockSize = std::size_t{1} << 16U;

    std::FILE* stream_;
    std::string name_;
    std::string buffer_;
    bool games_;
};

// Finishes an output after the run: the first failure is kept, so that the report is
// printed all the same and the failure follows it as one line.
class Outputs {
public:
    void Finish(simcli::OutputFile& file, const std::function<void()>& write)
    {
        try {
            write();
            file.Commit();
        } catch (const std::exception& error) {
            if (!failure_) {
                failure_ = error.what();
            }
        }
    }

    // Status 1 after one line for a failed output, else `status`.
    [[nodiscard]] int Status(int status) const
    {
        if (failure_) {
            Complain(*failure_);
            return ExitFailure;
        }
        return status;
    }

private:
    std::optional<std::string> failure_;
};

// The exact figures of the settings, or none where they cannot be computed in time
// or memory.
std::optional<sim::ExactResult> ExactOrNone(const sim::ExactOptions& options)
{
    try {
        return sim::ComputeExact(options);
    } catch (const sim::ExactError&) {
        return std::nullopt;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

int RunSimulate(const simcli::Arguments& arguments)
{
    // Every output is created before the run, so a wrong path costs no time.
    std::unique_ptr<simcli::OutputFile> plot;
    if (arguments.plot) {
        plot = std::make_unique<simcli::OutputFile>(*arguments.plot, std::vector<std::string>{});
    }
    std::atomic<std::uint64_t> gamesDone{0};
    sim::Tally tally(arguments.simulate.game.start);
    {
        const simcli::ProgressBar progress(gamesDone, arguments.simulate.games);
        tally = sim::Simulate(arguments.simulate, &gamesDone);
    }
    Outputs outputs;
    if (plot) {
        outputs.Finish(*plot,
            [&] { WriteOutput(*plot, simcli::PlotSimulation(FormatOf(plot->Path()), arguments.simulate, tally)); });
    }
    // The exact figures beside the estimates; the distribution of betting coups, costly
    // under a cap, is not shown there.
    sim::ExactOptions exactOptions;
    exactOptions.game = arguments.simulate.game;
    exactOptions.maxCoups = arguments.simulate.maxCoups;
    exactOptions.bettingCoupsWithCap = false;
    const std::optional<sim::ExactResult> exact = ExactOrNone(exactOptions);
    const sim::ExactResult* exactFigures = exact ? &*exact : nullptr;
    Write(stdout,
        arguments.json ? sim::SimulateJson(arguments.simulate, tally, exactFigures)
                       : sim::SimulateText(arguments.simulate, tally, exactFigures));
    return outputs.Status(0);
}

// One file played as a series of games, each counted in the tally and listed.
sim::FileResult PlayRestarting(const sim::GameSettings& settings, const std::string& path, sim::SpinReader& reader,
    sim::Tally& tally, TraceWriter* trace)
{
    sim::FileResult result{path, 0, 0, 0, settings.start, {sim::StopReason::End, std::nullopt}, {}};
    sim::CoupObserver observer;
    if (trace != nullptr) {
        observer = [trace](const sim::CoupRecord& record) { trace->Add(record); };
    }
    sim::PlayFileRestarting(
        settings, reader,
        [&](const sim::Game& game, const sim::PlayedGame& played) {
            tally.Add(game, played.stop);
            result.coups += played.coups;
            result.bettingCoups += played.bettingCoups;
            result.hits += played.hits;
            result.finalBalance = played.finalBalance;
            result.outcome.stop = played.stop;
            if (!result.outcome.firstNotice && played.stop != sim::StopReason::End) {
                result.outcome.firstNotice
                    = sim::Notice{played.stop, played.firstCoup + played.coups - 1, played.finalBalance};
            }
            result.games.push_back(played);
        },
        observer);
    return result;
}

int RunBacktest(const simcli::Arguments& arguments)
{
    // Every file must open before anything is played (a file that cannot be opened
    // is a usage error), and every output must be creatable and name no input.
    std::uint64_t totalBytes = 0;
    for (const std::string& path : arguments.files) {
        totalBytes += sim::SpinReader(path).Size();
    }
    std::unique_ptr<simcli::OutputFile> traceFile;
    std::unique_ptr<simcli::OutputFile> plot;
    if (arguments.trace && *arguments.trace != "-") {
        traceFile = std::make_unique<simcli::OutputFile>(*arguments.trace, arguments.files);
    }
    if (arguments.plot) {
        if (traceFile && simcli::SameTarget(*arguments.plot, *arguments.trace)) {
            throw simcli::OutputRefused(*arguments.plot + ": Spur und Diagramm brauchen verschiedene Dateien");
        }
        plot = std::make_unique<simcli::OutputFile>(*arguments.plot, arguments.files);
    }
    // One pass over the files: a trace file is renamed into place only when every
    // file was read without error; on standard output the rows stream out.
    std::unique_ptr<TraceWriter> trace;
    if (traceFile) {
        trace = std::make_unique<TraceWriter>(traceFile->Stream(), traceFile->Path(), arguments.backtest.restart);
    } else if (arguments.trace) {
        trace = std::make_unique<TraceWriter>(stdout, "Standardausgabe", arguments.backtest.restart);
    }

    const sim::BacktestSettings& settings = arguments.backtest;
    sim::Tally tally(settings.game.start);
    std::vector<sim::FileResult> results;
    std::vector<simcli::BalanceLine> lines;
    std::atomic<std::uint64_t> bytesDone{0};
    {
        const simcli::ProgressBar progress(bytesDone, totalBytes);
        for (const std::string& path : arguments.files) {
            sim::SpinReader reader(path);
            reader.CountBytesIn(&bytesDone);
            if (settings.restart) {
                results.push_back(PlayRestarting(settings.game, path, reader, tally, trace.get()));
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
                {path, game.Coups(), game.BettingCoups(), game.Hits(), game.State().Balance, outcome, {}});
            if (plot) {
                lines.push_back({path, track.Points(), outcome.firstNotice});
            }
        }
    }
    Outputs outputs;
    if (traceFile) {
        outputs.Finish(*traceFile, [&] { trace->Flush(); });
    } else if (trace) {
        trace->Flush();
    }
    if (plot) {
        outputs.Finish(
            *plot, [&] { WriteOutput(*plot, simcli::PlotBacktest(FormatOf(plot->Path()), settings.game, lines)); });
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
    Write(reportStream,
        arguments.json ? sim::BacktestJson(settings, results, tally, exactFigures)
                       : sim::BacktestText(settings, results, tally, exactFigures));
    return outputs.Status(0);
}

int RunExact(const simcli::Arguments& arguments)
{
    std::unique_ptr<simcli::OutputFile> plot;
    if (arguments.plot) {
        plot = std::make_unique<simcli::OutputFile>(*arguments.plot, std::vector<std::string>{});
    }
    const sim::ExactResult result = sim::ComputeExact(arguments.exact);
    Outputs outputs;
    if (plot) {
        outputs.Finish(
            *plot, [&] { WriteOutput(*plot, simcli::PlotExact(FormatOf(plot->Path()), arguments.exact, result)); });
    }
    Write(stdout, arguments.json ? sim::ExactJson(arguments.exact, result) : sim::ExactText(arguments.exact, result));
    return outputs.Status(0);
}

int RunSweep(const simcli::Arguments& arguments)
{
    std::unique_ptr<simcli::OutputFile> csv;
    std::unique_ptr<simcli::OutputFile> plot;
    const bool csvOnStdout = arguments.csv == "-";
    if (arguments.csv && !csvOnStdout) {
        csv = std::make_unique<simcli::OutputFile>(*arguments.csv, std::vector<std::string>{});
    }
    if (arguments.plot) {
        if (csv && simcli::SameTarget(*arguments.plot, *arguments.csv)) {
            throw simcli::OutputRefused(*arguments.plot + ": Tabelle und Diagramm brauchen verschiedene Dateien");
        }
        plot = std::make_unique<simcli::OutputFile>(*arguments.plot, std::vector<std::string>{});
    }
    const std::vector<sim::SweepPoint> points = sim::Sweep(arguments.sweep, arguments.simulate.threads);
    Outputs outputs;
    if (csv) {
        outputs.Finish(*csv, [&] { WriteOutput(*csv, sim::SweepCsv(points)); });
    }
    if (plot) {
        outputs.Finish(
            *plot, [&] { WriteOutput(*plot, simcli::PlotSweep(FormatOf(plot->Path()), arguments.sweep, points)); });
    }
    if (csvOnStdout) {
        Write(stdout, sim::SweepCsv(points));
    } else {
        Write(
            stdout, arguments.json ? sim::SweepJson(arguments.sweep, points) : sim::SweepText(arguments.sweep, points));
    }
    return outputs.Status(0);
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
    simcli::Arguments arguments;
    try {
        arguments = simcli::ParseArguments(
            words, std::max(1U, std::thread::hardware_concurrency()), simcli::PlotsAvailable());
    } catch (const simcli::UsageError& error) {
        Complain(std::string(error.what()) + " (Hilfe: kolvarin-sim --help)");
        return ExitUsage;
    }
    try {
        int status = 0;
        switch (arguments.command) {
        case simcli::Command::Help:
            Write(stdout, simcli::UsageText(simcli::PlotsAvailable()));
            break;
        case simcli::Command::Simulate:
            status = RunSimulate(arguments);
            break;
        case simcli::Command::Backtest:
            status = RunBacktest(arguments);
            break;
        case simcli::Command::Exact:
            status = RunExact(arguments);
            break;
        case simcli::Command::Sweep:
            status = RunSweep(arguments);
            break;
        }
        if (std::fflush(stdout) != 0) {
            Complain("Schreibfehler auf der Standardausgabe");
            return ExitFailure;
        }
        return status;
    } catch (const sim::SpinFileOpenError& error) {
        Complain(error.what());
        return ExitUsage;
    } catch (const simcli::OutputRefused& error) {
        Complain(error.what());
        return ExitUsage;
    } catch (const sim::ExactError& error) {
        // Settings the exact computation cannot take, said before anything is written.
        Complain(error.what());
        return ExitUsage;
    } catch (const std::bad_alloc&) {
        Complain("zu wenig Speicher");
        return ExitFailure;
    } catch (const std::exception& error) {
        Complain(error.what());
        return ExitFailure;
    }
}
