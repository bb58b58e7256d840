#include "StartupReport.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

QtMessageHandler qtHandler = nullptr;
bool displayUnreachable = false;

QStringList& HeldMessages()
{
    static QStringList messages;
    return messages;
}

// The words of Qt's X11 and Wayland platforms when no display server answers.
bool SaysDisplayUnreachable(const QMessageLogContext& context, const QString& message)
{
    const bool x11 = context.category != nullptr && std::strcmp(context.category, "qt.qpa.xcb") == 0
        && message.startsWith(QLatin1String("could not connect to display"));
    return x11 || message.startsWith(QLatin1String("Failed to create wl_display"));
}

void HoldOrReport(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    displayUnreachable = displayUnreachable || SaysDisplayUnreachable(context, message);
    if (type != QtFatalMsg) {
        if (type != QtDebugMsg) {
            HeldMessages() << message.simplified();
        }
        return;
    }
    QByteArray line;
    if (displayUnreachable) {
        line = "kolvarin: keine grafische Anzeige erreichbar (DISPLAY oder WAYLAND_DISPLAY prüfen)";
    } else {
        // Qt's own reason: what it said before giving up, then the failure itself.
        HeldMessages() << message.simplified();
        line = "kolvarin: " + HeldMessages().join(QLatin1String("; ")).toLocal8Bit();
    }
    line += '\n';
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE); // instead of Qt's abort after a fatal message
}

} // namespace

void BeginStartupReport()
{
    displayUnreachable = false;
    HeldMessages().clear();
    qtHandler = qInstallMessageHandler(HoldOrReport);
}

void EndStartupReport()
{
    qInstallMessageHandler(qtHandler);
    HeldMessages().clear();
}
