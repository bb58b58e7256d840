// Start-up: the application object, then the six windows, then the event loop.

#include "Application.h"
#include "StartupReport.h"
#include "TerminationSignals.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // The program takes no command line: Qt sees the program's name only, so none
    // of its own options (-style, -stylesheet, -platform …) takes effect.
    char programName[] = "kolvarin";
    char* qtArgv[] = {argc > 0 ? argv[0] : programName, nullptr};
    int qtArgc = 1;

    // A start that fails, for want of a display or otherwise, is reported in one line.
    BeginStartupReport();
    const QApplication qtApplication(qtArgc, qtArgv);
    EndStartupReport();
    // The desktop entry the windows belong to (the app id on Wayland).
    QGuiApplication::setDesktopFileName(QStringLiteral(KOLVARIN_DESKTOP_ID));

    TApplication application;
    QuitOnTerminationSignals();
    application.CreateForm(Form1);
    application.CreateForm(Form2);
    application.CreateForm(Form3);
    application.CreateForm(Form4);
    application.CreateForm(Form5);
    application.CreateForm(Form6);
    return application.Run();
}
