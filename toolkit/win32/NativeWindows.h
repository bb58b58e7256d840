// Helpers of the Win32 layer: whether the program runs on Qt's native Windows platform
// (not on the offscreen platform of the window tests), and the handle of a window.
#pragma once

#include <windows.h>

class QWidget;

[[nodiscard]] bool OnNativeWindows();
// Creates the native window when it does not exist yet.
[[nodiscard]] HWND WindowHandleOf(QWidget* window);

// The application window: the owner of every window of the program and of the error box.
[[nodiscard]] HWND ApplicationWindowHandle();
// The error box of the failure report, when one is open.
[[nodiscard]] HWND OpenErrorBox();
