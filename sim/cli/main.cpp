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
#include "SvgCharts.h"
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
#include <type_traits>
#include <variant>
#include <vector>

int main(int argc, char** argv)
{
    simcli::RemoveTemporaryFilesOnSignals();
    const std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
    const simcli::BuildFeatures build{simcli::PlotsAvailable(), simcli::SvgCharts()};
    simcli::Request request;
    try {
        request = simcli::ParseArguments(words, std::max(1U, std::thread::hardware_concurrency()), build);
    } catch (const simcli::UsageError& error) {
        simcli::Complain(error.what() + simcli::HelpHint(error.Topic()));
        return simcli::ExitUsage;
    }
    const simcli::Command command = simcli::CommandOf(request);
    try {
        const int status = std::visit(
            [&build](const auto& settings) -> int {
                using Type = std::decay_t<decltype(settings)>;
                if constexpr (std::is_same_v<Type, simcli::HelpRequest>) {
                    simcli::WriteReport(stdout, simcli::HelpText(settings.topic, build));
                    return simcli::ExitSuccess;
                } else if constexpr (std::is_same_v<Type, simcli::VersionRequest>) {
                    simcli::WriteReport(stdout, simcli::VersionText());
                    return simcli::ExitSuccess;
                } else if constexpr (std::is_same_v<Type, simcli::SimulateSettings>) {
                    return simcli::RunSimulate(settings);
                } else if constexpr (std::is_same_v<Type, simcli::BacktestSettings>) {
                    return simcli::RunBacktest(settings);
                } else if constexpr (std::is_same_v<Type, simcli::ExactSettings>) {
                    return simcli::RunExact(settings);
                } else {
                    return simcli::RunSweep(settings);
                }
            },
            request);
        errno = 0;
        if (std::fflush(stdout) != 0) {
            simcli::Complain(simcli::WriteFailure("", errno));
            return simcli::ExitFailure;
        }
        return status;
    } catch (const sim::SpinFileOpenError& error) {
        simcli::Complain(error.what() + simcli::HelpHint(command));
        return simcli::ExitUsage;
    } catch (const simcli::OutputRefused& error) {
        simcli::Complain(error.what() + simcli::HelpHint(command));
        return simcli::ExitUsage;
    } catch (const sim::ExactError& error) {
        // Settings the exact computation cannot take, said before anything is written.
        simcli::Complain(error.what() + simcli::HelpHint(command));
        return simcli::ExitUsage;
    } catch (const std::bad_alloc&) {
        simcli::Complain("zu wenig Speicher");
        return simcli::ExitFailure;
    } catch (const std::exception& error) {
        simcli::Complain(error.what());
        return simcli::ExitFailure;
    }
}
