// The failure report's error box: the system's MessageBoxA, owned by the application
// window, with the application title as caption, MB_OK | MB_ICONERROR.
#include "NativeWindows.h"
#include "Platform.h"

#include <QByteArray>
#include <QWidget>

#include <vector>

namespace {

bool boxOpen = false;

// The box disables only its owner: the program's other windows are disabled here for as
// long as it is open, so that none of them takes input, and enabled again afterwards.
// The owner is left to the box, which enables it again and activates it when it closes.
std::vector<HWND> DisableThreadWindows()
{
    std::vector<HWND> disabled;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM list) -> BOOL {
            if (window != ApplicationWindowHandle() && IsWindowVisible(window) != FALSE
                && IsWindowEnabled(window) != FALSE) {
                // Win32 hands the callback's data over as an integer.
                // NOLINTNEXTLINE(performance-no-int-to-ptr)
                reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&disabled));
    for (const HWND window : disabled) {
        EnableWindow(window, FALSE);
    }
    return disabled;
}

// Finds the box: the dialog window of this thread that the application window owns.
HWND FindBox()
{
    HWND found = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM result) -> BOOL {
            wchar_t className[16] = {};
            GetClassNameW(window, className, 16);
            if (GetWindow(window, GW_OWNER) == ApplicationWindowHandle() && lstrcmpW(className, L"#32770") == 0) {
                // NOLINTNEXTLINE(performance-no-int-to-ptr): the callback's data, as above
                *reinterpret_cast<HWND*>(result) = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// The box opens on its owner's monitor: the application window, which has no area, is
// moved to the middle of the monitor of the window that was active.
void PlaceOwnerBeside(HWND owner, QWidget* activeWindow)
{
    if (activeWindow == nullptr) {
        return;
    }
    const HMONITOR monitor = MonitorFromWindow(WindowHandleOf(activeWindow), MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(monitor, &info) == FALSE) {
        return;
    }
    const RECT& area = info.rcWork;
    SetWindowPos(owner, nullptr, (area.left + area.right) / 2, (area.top + area.bottom) / 2, 0, 0,
        SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

HWND OpenErrorBox()
{
    return boxOpen ? FindBox() : nullptr;
}

void ShowErrorBox(const QString& caption, const QString& text, QWidget* activeWindow)
{
    const HWND owner = ApplicationWindowHandle();
    if (!OnNativeWindows() || owner == nullptr) {
        QtPlatform::ShowErrorBox(caption, text, activeWindow);
        return;
    }
    // The ANSI code page is UTF-8 (the application manifest asks for it), so every
    // character typed reaches the box.
    const QByteArray captionBytes = caption.toLocal8Bit();
    const QByteArray textBytes = text.toLocal8Bit();
    PlaceOwnerBeside(owner, activeWindow);
    const std::vector<HWND> disabled = DisableThreadWindows();
    boxOpen = true;
    MessageBoxA(owner, textBytes.constData(), captionBytes.constData(), MB_OK | MB_ICONERROR);
    boxOpen = false;
    for (const HWND window : disabled) {
        EnableWindow(window, TRUE);
    }
}
