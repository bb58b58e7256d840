#include "NativeWindows.h"

#include <QGuiApplication>
#include <QWidget>

bool OnNativeWindows()
{
    return QGuiApplication::platformName() == QLatin1String("windows");
}

HWND WindowHandleOf(QWidget* window)
{
    return reinterpret_cast<HWND>(window->winId());
}
