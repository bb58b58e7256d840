// Platforms without a native layer of their own: Qt's means throughout. The desktop
// labels the task-list entry from the application name and the desktop file.
#include "Platform.h"

void ShowErrorBox(const QString& caption, const QString& text, QWidget* activeWindow)
{
    QtPlatform::ShowErrorBox(caption, text, activeWindow);
}

void SetWindowAbove(QWidget* window, bool above)
{
    QtPlatform::SetWindowAbove(window, above);
}

void AttachApplicationWindow(QWidget* /*mainWindow*/, const QString& /*title*/, const QIcon& /*icon*/) { }
