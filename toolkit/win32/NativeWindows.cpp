#include "NativeWindows.h"

#include <QGuiApplication>
#include <QWidget>

bool OnNativeWindows()
{
    return QGuiApplication::platformName() == QLatin1String("windows");
}

HWND WindowHandleOf(QWidget* window)
{
    // Qt's window identifier on Windows is the window handle, as an integer.
    return reinterpret_cast<HWND>(window->winId()); // NOLINT(performance-no-int-to-ptr)
}
