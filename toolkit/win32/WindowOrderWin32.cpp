// The window order through SetWindowPos: HWND_TOPMOST puts the window above every window
// that is not top-most, HWND_NOTOPMOST makes it an ordinary window again.
#include "NativeWindows.h"
#include "Platform.h"

#include <QWidget>

void SetWindowAbove(QWidget* window, bool above)
{
    if (!OnNativeWindows()) {
        QtPlatform::SetWindowAbove(window, above);
        return;
    }
    const HWND handle = WindowHandleOf(window);
    const bool isAbove = (GetWindowLongPtrW(handle, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    if (isAbove == above) {
        return;
    }
    // Position and size are passed as they are and ignored; the window is not activated.
    const QRect frame = window->frameGeometry();
    SetWindowPos(handle, above ? HWND_TOPMOST : HWND_NOTOPMOST, frame.x(), frame.y(), frame.width(), frame.height(),
        SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}
