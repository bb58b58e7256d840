// kolvarin-chancen: the rule's exact odds in a window.
#include "ChancenWindow.h"
#include "EmbeddedFonts.h"

#include <QApplication>
#include <QString>

int main(int argc, char* argv[])
{
    const QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kolvarin Chancen"));
    QApplication::setOrganizationName(QStringLiteral("Kolvarin"));
    // The desktop entry the window belongs to (the app id on Wayland).
    QApplication::setDesktopFileName(QStringLiteral(KOLVARIN_DESKTOP_ID));
    // The face saved pictures are drawn in, as kolvarin-sim's charts.
    LoadEmbeddedFonts();
    chancen::ChancenWindow window;
    window.show();
    return QApplication::exec();
}
