// kolvarin-sim sweep: the exact figures over a grid of targets and limits.
#include "CommandOutput.h"
#include "Commands.h"
#include "WorkProgress.h"
#include "report/ExactReport.h"

#include <memory>
#include <vector>

namespace simcli {

int RunSweep(const SweepSettings& arguments)
{
    std::unique_ptr<OutputFile> csv;
    std::unique_ptr<OutputFile> plot;
    const bool csvOnStdout = arguments.csv == "-";
    const sim::CsvForm csvForm = CsvFormFor(arguments.csvForm, arguments.csv.value_or("-"));
    if (arguments.csv && !csvOnStdout) {
        csv = std::make_unique<OutputFile>(*arguments.csv, std::vector<std::string>{});
    }
    if (arguments.plot) {
        if (csv && SameTarget(*arguments.plot, *arguments.csv)) {
            throw OutputRefused(*arguments.plot + ": Tabelle und Diagramm brauchen verschiedene Dateien");
        }
        plot = std::make_unique<OutputFile>(*arguments.plot, std::vector<std::string>{});
    }
    const std::vector<sim::SweepPoint> points
        = WithProgress([&](sim::WorkMeter* meter) { return sim::Sweep(arguments.run, arguments.threads, meter); });
    Outputs outputs;
    if (csv) {
        outputs.Finish(*csv, [&] { WriteOutput(*csv, sim::SweepCsv(points, csvForm)); });
    }
    if (plot) {
        outputs.Finish(*plot, [&] { WriteOutput(*plot, PlotSweep(FormatOf(plot->Path()), arguments.run, points)); });
    }
    if (csvOnStdout) {
        WriteReport(stdout, sim::SweepCsv(points, csvForm));
    } else {
        WriteReport(
            stdout, arguments.json ? sim::SweepJson(arguments.run, points) : sim::SweepText(arguments.run, points));
    }
    return outputs.Status(ExitSuccess);
}

} // namespace simcli
