// kolvarin-sim exact: the exact figures of one game.
#include "CommandOutput.h"
#include "Commands.h"
#include "WorkProgress.h"
#include "report/ExactReport.h"

#include <memory>
#include <new>
#include <vector>

namespace simcli {

// Only a sim::ExactError or a failed allocation becomes an empty result; other exceptions still
// reach the caller. RunExact calls ComputeExact directly, so there the same two errors propagate.
std::optional<sim::ExactResult> ExactOrNone(const sim::ExactOptions& options)
{
    try {
        return WithProgress([&](sim::WorkMeter* meter) { return sim::ComputeExact(options, meter); });
    } catch (const sim::ExactError&) {
        return std::nullopt;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

int RunExact(const ExactSettings& arguments)
{
    // Constructed before the computation, so an exception from the constructor ends the command
    // before time is spent on the figures. Without a plot argument the pointer stays null, and the
    // Finish step below is skipped.
    std::unique_ptr<OutputFile> plot;
    if (arguments.plot) {
        plot = std::make_unique<OutputFile>(*arguments.plot, std::vector<std::string>{});
    }
    const sim::ExactResult result
        = WithProgress([&](sim::WorkMeter* meter) { return sim::ComputeExact(arguments.run, meter); });
    Outputs outputs;
    if (plot) {
        outputs.Finish(*plot, [&] { WriteOutput(*plot, PlotExact(FormatOf(plot->Path()), arguments.run, result)); });
    }
    WriteReport(stdout, arguments.json ? sim::ExactJson(arguments.run, result) : sim::ExactText(arguments.run, result));
    return outputs.Status(ExitSuccess);
}

} // namespace simcli
