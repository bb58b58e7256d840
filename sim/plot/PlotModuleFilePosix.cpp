#include "PlotModuleFile.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace simcli {

namespace {

// The folder of the running program, from the kernel: not from argv[0] or the working
// folder, so the module loaded is always the one installed with the program.
std::string ProgramFolder()
{
    std::string path(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= path.size()) {
        throw std::runtime_error(std::string("Diagrammmodul: der Ort des Programms ist unbekannt: ")
            + (length < 0 ? std::strerror(errno) : "Pfad zu lang"));
    }
    path.resize(static_cast<std::size_t>(length));
    return path.substr(0, path.rfind('/'));
}

} // namespace

const PlotModuleFunctions* LoadPlotModule()
{
    const std::string path = ProgramFolder() + "/" + KOLVARIN_SIM_PLOT_MODULE;
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        const char* reason = dlerror();
        throw std::runtime_error("Diagrammmodul lässt sich nicht laden: " + std::string(reason ? reason : path));
    }
    // Never closed: the application object it made lives until the program ends.
    auto entry = reinterpret_cast<PlotModuleEntry>(dlsym(module, PlotModuleEntryName));
    if (entry == nullptr) {
        throw std::runtime_error("Diagrammmodul ohne Einsprungpunkt: " + path);
    }
    return entry();
}

} // namespace simcli
