// kolvarin-sim: what the betting rule does to the bankroll, simulated on random
// spins or played back from spin files, with the program's own engine.
#include "Arguments.h"
#include "Backtest.h"
#include "Plot.h"
#include "Progress.h"
#include "Report.h"
#include "Simulate.h"
#include "SpinReader.h"
#include "Statistics.h"

#include <atomic>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int ExitFailure = 1; // a spin file's content, reading or writing a file
constexpr int ExitUsage = 2; // the command line, or a file that is missing

struct FileCloser {
    void operator()(std::FILE* file) const noexcept
    {
        if (file != stdout) {
            std::fclose(file);
        }
    }
};

// Failures that end the run with status 1 and one line on standard error.
class RunError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

void Write(std::FILE* stream, const std::string& text)
{
    if (std::fwrite(text.data(), 1, text.size(), stream) != text.size()) {
        throw RunError("Schreibfehler");
    }
}

// The CSV trace, written in blocks.
class TraceFile {
public:
    explicit TraceFile(const std::string& path)
        : path_(path)
    {
        if (path == "-") {
            file_.reset(stdout);
        } else {
            file_.reset(std::fopen(path.c_str(), "wb"));
            if (!file_) {
                throw RunError(path + ": lässt sich nicht zum Schreiben öffnen");
            }
        }
        buffer_ = sim::TraceHeader();
    }

    void Add(const sim::CoupRecord& record)
    {
        sim::AppendTraceRow(buffer_, record);
        if (buffer_.size() >= BlockSize) {
            Flush();
        }
    }

    void Finish()
    {
        Flush();
        if (std::fflush(file_.get()) != 0 || std::ferror(file_.get()) != 0) {
            throw RunError(path_ + ": Schreibfehler");
        }
    }

private:
    static constexpr std::size_t BlockSize = std::size_t{1} << 16U;

    void Flush()
    {
        if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_.get()) != buffer_.size()) {
            throw RunError(path_ + ": Schreibfehler");
        }
        buffer_.clear();
    }

    std::string path_;
    std::unique_ptr<std::FILE, FileCloser> file_;
    std::string buffer_;
};

int RunSimulate(const simcli::Arguments& arguments)
{
    std::atomic<std::uint64_t> gamesDone{0};
    sim::Tally tally(arguments.simulate.game.start);
    {
        const simcli::ProgressBar progress(gamesDone, arguments.simulate.games);
        tally = sim::Simulate(arguments.simulate, &gamesDone);
    }
    if (arguments.plot) {
        simcli::PlotSimulation(*arguments.plot, arguments.simulate, tally);
    }
    Write(stdout,
        arguments.json ? sim::SimulateJson(arguments.simulate, tally) : sim::SimulateText(arguments.simulate, tally));
    return 0;
}

int RunBacktest(const simcli::Arguments& arguments)
{
    // Every file must open before anything is played (a missing file is a usage error).
    std::uint64_t totalBytes = 0;
    for (const std::string& path : arguments.files) {
        totalBytes += sim::SpinReader(path).Size();
    }
    // A trace is written while the games are played, so the files are checked first:
    // a broken file then leaves no trace behind.
    if (arguments.trace) {
        for (const std::string& path : arguments.files) {
            sim::SpinReader reader(path);
            sim::CheckFile(reader);
        }
    }
    std::unique_ptr<TraceFile> trace;
    if (arguments.trace) {
        trace = std::make_unique<TraceFile>(*arguments.trace);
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
            sim::Game game(settings.game);
            sim::BalanceTrack track;
            track.Add(0, game.State().Balance);
            sim::CoupObserver observer;
            if (trace || arguments.plot) {
                observer = [&trace, &track, plot = arguments.plot.has_value()](const sim::CoupRecord& record) {
                    if (trace) {
                        trace->Add(record);
                    }
                    if (plot) {
                        track.Add(record.coup, record.balance);
                    }
                };
            }
            const sim::BacktestOutcome outcome = sim::PlayFile(game, reader, settings.through, observer);
            tally.Add(game, outcome.firstNotice ? outcome.firstNotice->reason : sim::StopReason::End);
            results.push_back({path, game.Coups(), game.BettingCoups(), game.Hits(), game.State().Balance, outcome});
            if (arguments.plot) {
                lines.push_back({path, track.Points(), outcome.firstNotice});
            }
        }
    }
    if (trace) {
        trace->Finish();
    }
    if (arguments.plot) {
        simcli::PlotBacktest(*arguments.plot, settings.game, lines);
    }
    // With the trace on standard output, the report goes to standard error.
    std::FILE* reportStream = arguments.trace == "-" ? stderr : stdout;
    Write(reportStream,
        arguments.json ? sim::BacktestJson(settings, results, tally) : sim::BacktestText(settings, results, tally));
    return 0;
}

void Complain(const std::string& message)
{
    std::fprintf(stderr, "kolvarin-sim: %s\n", message.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
    simcli::Arguments arguments;
    try {
        arguments = simcli::ParseArguments(words, std::max(1U, std::thread::hardware_concurrency()));
    } catch (const simcli::UsageError& error) {
        Complain(std::string(error.what()) + " (Hilfe: kolvarin-sim --help)");
        return ExitUsage;
    }
    try {
        int status = 0;
        switch (arguments.command) {
        case simcli::Command::Help:
            Write(stdout, simcli::UsageText());
            break;
        case simcli::Command::Simulate:
            status = RunSimulate(arguments);
            break;
        case simcli::Command::Backtest:
            status = RunBacktest(arguments);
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
    } catch (const std::bad_alloc&) {
        Complain("zu wenig Speicher");
        return ExitFailure;
    } catch (const std::exception& error) {
        Complain(error.what());
        return ExitFailure;
    }
}
