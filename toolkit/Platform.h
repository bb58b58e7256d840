// What the operating system provides to the toolkit: the error box of the failure report,
// the window order, and the application window that carries the task-list entry. Each
// platform has its own implementation; PlatformQt.cpp holds Qt's portable one.
#pragma once

#include <QIcon>
#include <QString>

class QWidget;

// Shows the error box (error icon, one button) and returns when it has been closed.
// The caller has already made the program's other windows take no input.
void ShowErrorBox(const QString& caption, const QString& text, QWidget* activeWindow);

// Puts the window above all other windows, or makes it an ordinary window again,
// without moving, resizing or activating it. Does nothing when nothing changes.
void SetWindowAbove(QWidget* window, bool above);

// Called once, before the main window is first shown: the program's one task-list entry,
// labelled with the application title and showing its icon.
void AttachApplicationWindow(QWidget* mainWindow, const QString& title, const QIcon& icon);

// Qt's own means, for every platform.
namespace QtPlatform {
void ShowErrorBox(const QString& caption, const QString& text, QWidget* activeWindow);
void SetWindowAbove(QWidget* window, bool above);
} // namespace QtPlatform
