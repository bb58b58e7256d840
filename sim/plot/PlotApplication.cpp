#include "PlotApplication.h"

#include "EmbeddedFonts.h"

#include <QGuiApplication>
#include <QString>
#include <QtGlobal>

#if defined(Q_OS_LINUX)
#include <fontconfig/fontconfig.h>
#endif

#include <array>
#include <clocale>
#include <cstdio>
#include <memory>
#include <string>

namespace simcli {

namespace {

QtMessageHandler passedMessages = nullptr;

// Two notices say nothing about a chart, so they are dropped: without XDG_RUNTIME_DIR
// Qt takes a runtime folder of its own (a chart never uses it), and where fonts are not
// taken from fontconfig, Qt misses a font folder of its own (the charts use the embedded
// face only). Everything else goes on as Qt would write it.
void PassMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg
        && (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))
            || message.startsWith(QLatin1String("QFontDatabase: Cannot find font directory")))) {
        return;
    }
    if (passedMessages != nullptr) {
        passedMessages(type, context, message);
    } else {
        std::fprintf(stderr, "%s\n", qUtf8Printable(qFormatLogMessage(type, context, message)));
    }
}

// Qt's offscreen platform takes its fonts from fontconfig on Linux, which would read the
// machine's font configuration and scan its fonts (writing a cache on a new machine). An
// empty configuration, made current before Qt asks, has no font folders: fontconfig
// reads and scans nothing, and the only fonts are those the charts add. Made once: it
// stays current when an application ends.
void UseNoSystemFonts()
{
#if defined(Q_OS_LINUX)
    static const bool made = [] {
        // Kept until the program ends: whether fontconfig takes a reference differs by version.
        FcConfig* empty = FcConfigCreate();
        return empty != nullptr && FcConfigSetCurrent(empty) == FcTrue;
    }();
    Q_UNUSED(made);
#endif
}

} // namespace

// The platform is given as the application's own command-line argument, so the process
// environment is not changed. Qt sets the C library's locale from the environment while
// it starts; the program's own locale is put back, so nothing else changes with a chart.
PlotApplication::PlotApplication()
{
    if (QCoreApplication::instance() != nullptr) {
        return;
    }
    UseNoSystemFonts();
    static int argc = 3;
    static std::array<char, 13> name{"kolvarin-sim"};
    static std::array<char, 10> platformOption{"-platform"};
    static std::array<char, 10> platform{"offscreen"};
    static std::array<char*, 4> argv{name.data(), platformOption.data(), platform.data(), nullptr};
    const char* current = std::setlocale(LC_ALL, nullptr);
    const std::string locale = current != nullptr ? current : "C";
    passedMessages_ = qInstallMessageHandler(PassMessage);
    passedMessages = passedMessages_;
    application_ = std::make_unique<QGuiApplication>(argc, argv.data());
    std::setlocale(LC_ALL, locale.c_str());
    LoadEmbeddedFonts();
}

PlotApplication::~PlotApplication()
{
    if (application_) {
        application_.reset();
        qInstallMessageHandler(passedMessages_);
    }
}

} // namespace simcli
