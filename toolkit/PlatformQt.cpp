#include "Platform.h"

#include <QMessageBox>
#include <QWidget>
#include <QWindow>

void QtPlatform::ShowErrorBox(const QString& caption, const QString& text, QWidget* activeWindow)
{
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, activeWindow);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

void QtPlatform::SetWindowAbove(QWidget* window, bool above)
{
    // Only the window's "above" state changes: the native window is neither
    // re-created, moved, resized nor activated.
    if (QWindow* handle = window->windowHandle()) {
        if (handle->flags().testFlag(Qt::WindowStaysOnTopHint) != above) {
            handle->setFlag(Qt::WindowStaysOnTopHint, above);
        }
    } else if (above) {
        window->winId(); // creates the native window, hidden
        window->windowHandle()->setFlag(Qt::WindowStaysOnTopHint, true);
    }
}
