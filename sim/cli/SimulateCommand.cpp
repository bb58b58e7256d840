// kolvarin-sim simulate: games on random spins, with the exact figures beside them.
#include "CommandOutput.h"
#include "Commands.h"
#include "Progress.h"
#include "report/Report.h"

#include <atomic>
#include <memory>
#include <vector>

namespace simcli {

int RunSimulate(const SimulateSettings& arguments)
{
    std::unique_ptr<OutputFile> plot;
    if (arguments.plot) {
        plot = std::make_unique<OutputFile>(*arguments.plot, std::vector<std::string>{});
    }
    std::atomic<std::uint64_t> gamesDone{0};
    sim::Tally tally(arguments.run.game.start);
    {
        const ProgressBar progress(gamesDone, arguments.run.games);
        tally = sim::Simulate(arguments.run, &gamesDone);
    }
    Outputs outputs;
    if (plot) {
        outputs.Finish(
            *plot, [&] { WriteOutput(*plot, PlotSimulation(FormatOf(plot->Path()), arguments.run, tally)); });
    }
    // The exact figures beside the estimates; the distribution of betting coups, costly
    // under a cap, is not shown there.
    sim::ExactOptions exactOptions;
    exactOptions.game = arguments.run.game;
    exactOptions.maxCoups = arguments.run.maxCoups;
    exactOptions.bettingCoupsWithCap = false;
    const std::optional<sim::ExactResult> exact = ExactOrNone(exactOptions);
    const sim::ExactResult* exactFigures = exact ? &*exact : nullptr;
    WriteReport(stdout,
        arguments.json ? sim::SimulateJson(arguments.run, tally, exactFigures)
                       : sim::SimulateText(arguments.run, tally, exactFigures));
    return outputs.Status(ExitSuccess);
}

} // namespace simcli
