// kolvarin-sim: what the betting rule does to the bankroll, simulated on random
// spins or played back from spin files, with the program's own engine. This file
// reads the command line, runs the command and turns its errors into exit statuses.
#include "Arguments.h"
#include "CommandLine.h"
#include "CommandOutput.h"
#include "Commands.h"
#include "HelpText.h"
#include "OutputFile.h"
#include "Plot.h"
#include "TemporaryFiles.h"
#include "exact/Exact.h"
#include "play/SpinReader.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <thread>
#include <vector>

int main(int argc, char** argv)
{
    simcli::RemoveTemporaryFilesOnSignals();
    const std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
    simcli::Arguments arguments;
    try {
        arguments = simcli::ParseArguments(
            words, std::max(1U, std::thread::hardware_concurrency()), simcli::PlotsAvailable());
    } catch (const simcli::UsageError& error) {
        simcli::Complain(error.what() + simcli::HelpHint(error.Topic()));
        return simcli::ExitUsage;
    }
    try {
        int status = simcli::ExitSuccess;
        switch (arguments.command) {
        case simcli::Command::Help:
            simcli::WriteReport(stdout, simcli::HelpText(arguments.helpTopic, simcli::PlotsAvailable()));
            break;
        case simcli::Command::Simulate:
            status = simcli::RunSimulate(arguments);
            break;
        case simcli::Command::Backtest:
            status = simcli::RunBacktest(arguments);
            break;
        case simcli::Command::Exact:
            status = simcli::RunExact(arguments);
            break;
        case simcli::Command::Sweep:
            status = simcli::RunSweep(arguments);
            break;
        }
        errno = 0;
        if (std::fflush(stdout) != 0) {
            simcli::Complain(simcli::WriteFailure("", errno));
            return simcli::ExitFailure;
        }
        return status;
    } catch (const sim::SpinFileOpenError& error) {
        simcli::Complain(error.what() + simcli::HelpHint(arguments.command));
        return simcli::ExitUsage;
    } catch (const simcli::OutputRefused& error) {
        simcli::Complain(error.what() + simcli::HelpHint(arguments.command));
        return simcli::ExitUsage;
    } catch (const sim::ExactError& error) {
        // Settings the exact computation cannot take, said before anything is written.
        simcli::Complain(error.what() + simcli::HelpHint(arguments.command));
        return simcli::ExitUsage;
    } catch (const std::bad_alloc&) {
        simcli::Complain("zu wenig Speicher");
        return simcli::ExitFailure;
    } catch (const std::exception& error) {
        simcli::Complain(error.what());
        return simcli::ExitFailure;
    }
}
