// Finding and loading the chart module, by the operating system's means.
#pragma once

#include "PlotModule.h"

namespace simcli {

// Loads the module from where it is installed relative to the program (beside it on
// Windows, KOLVARIN_SIM_PLOT_MODULE from the program's folder elsewhere; a build tree
// has the same layout) and returns its table. Throws std::runtime_error, naming the
// file, when it cannot.
const PlotModuleFunctions* LoadPlotModule();

} // namespace simcli
