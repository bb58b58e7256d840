// kolvarin-chancen: the rule's exact odds in a window.
#include "ChancenWindow.h"
#include "FirstAnswerReport.h"

#include <QApplication>
#include <QString>

int main(int argc, char* argv[])
{
    const QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kolvarin Chancen"));
    QApplication::setOrganizationName(QStringLiteral("Kolvarin"));
    // The desktop entry the window belongs to (the app id on Wayland).
    QApplication::setDesktopFileName(QStringLiteral(KOLVARIN_DESKTOP_ID));
    chancen::ChancenWindow window;
    // Inert unless a start-up benchmark asks for it.
    chancen::ReportFirstAnswerDrawn(window, QStringLiteral("Chance Gewinnziel"));
    window.show();
    return QApplication::exec();
}
