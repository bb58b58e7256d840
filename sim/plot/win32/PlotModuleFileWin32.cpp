#include "PlotModuleFile.h"

#include <windows.h>

#include <stdexcept>
#include <string>

namespace simcli {

namespace {

// Built beside the program under this name (see CMakeLists.txt).
constexpr const wchar_t* ModuleName = L"kolvarin-sim-plot.dll";

// The program's own folder: the module is loaded from there by its full name, never
// through the search path or the working folder.
std::wstring ProgramFolder()
{
    std::wstring path(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0 || length >= path.size()) {
        throw std::runtime_error("Diagrammmodul: der Ort des Programms ist unbekannt");
    }
    path.resize(length);
    return path.substr(0, path.find_last_of(L"\\/"));
}

} // namespace

const PlotModuleFunctions* LoadPlotModule()
{
    const std::wstring path = ProgramFolder() + L"\\" + ModuleName;
    // The module's own folder first for the DLLs it needs (Qt's, beside it).
    HMODULE module = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (module == nullptr) {
        throw std::runtime_error(
            "Diagrammmodul lässt sich nicht laden (Fehler " + std::to_string(GetLastError()) + ")");
    }
    auto entry
        = reinterpret_cast<PlotModuleEntry>(reinterpret_cast<void*>(GetProcAddress(module, PlotModuleEntryName)));
    if (entry == nullptr) {
        throw std::runtime_error("Diagrammmodul ohne Einsprungpunkt");
    }
    return entry();
}

} // namespace simcli
