#include "StartupReport.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

// One message as Qt gave it, with copies of its context's texts: they need not outlive the call.
struct HeldMessage {
    QtMsgType type;
    QByteArray file;
    int line;
    QByteArray function;
    QByteArray category;
    QString text;

    [[nodiscard]] QMessageLogContext Context() const
    {
        return {file.isNull() ? nullptr : file.constData(), line, function.isNull() ? nullptr : function.constData(),
            category.isNull() ? nullptr : category.constData()};
    }
};

QtMessageHandler previousHandler = nullptr;
bool displayUnreachable = false;
std::mutex heldMutex; // Qt may report from its own threads while it connects

QList<HeldMessage>& HeldMessages()
{
    static QList<HeldMessage> messages;
    return messages;
}

// The words of Qt's X11 and Wayland platforms when no display server answers.
bool SaysDisplayUnreachable(const QMessageLogContext& context, const QString& message)
{
    const bool x11 = context.category != nullptr && std::strcmp(context.category, "qt.qpa.xcb") == 0
        && message.startsWith(QLatin1String("could not connect to display"));
    return x11 || message.startsWith(QLatin1String("Failed to create wl_display"));
}

// To the handler that was in place before, with its own type and context, so the user's
// message pattern and logging rules apply as to every other message.
void HandOn(const HeldMessage& message)
{
    if (previousHandler != nullptr) {
        previousHandler(message.type, message.Context(), message.text);
    } else {
        qt_message_output(message.type, message.Context(), message.text);
    }
}

[[noreturn]] void ReportFailure(const QString& failure)
{
    // Debug output appears only where the user turned it on (QT_LOGGING_RULES,
    // QT_DEBUG_PLUGINS): it goes on as it is; the rest is the reason in one line.
    QStringList reason;
    for (const HeldMessage& message : HeldMessages()) {
        if (message.type == QtDebugMsg) {
            HandOn(message);
        } else {
            reason << message.text.simplified();
        }
    }
    QByteArray line;
    if (displayUnreachable) {
        line = "kolvarin: keine grafische Anzeige erreichbar (DISPLAY oder WAYLAND_DISPLAY prüfen)";
    } else {
        // Qt's own reason: what it said before giving up, then the failure itself.
        reason << failure.simplified();
        line = "kolvarin: " + reason.join(QLatin1String("; ")).toLocal8Bit();
    }
    line += '\n';
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE); // instead of Qt's abort after a fatal message
}

void HoldOrReport(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const std::scoped_lock lock(heldMutex);
    displayUnreachable = displayUnreachable || SaysDisplayUnreachable(context, message);
    if (type == QtFatalMsg) {
        ReportFailure(message);
    }
    HeldMessages().append({type, QByteArray(context.file), context.line, QByteArray(context.function),
        QByteArray(context.category), message});
}

} // namespace

void BeginStartupReport()
{
    displayUnreachable = false;
    HeldMessages().clear();
    previousHandler = qInstallMessageHandler(HoldOrReport);
}

void EndStartupReport()
{
    qInstallMessageHandler(previousHandler);
    const std::scoped_lock lock(heldMutex);
    for (const HeldMessage& message : HeldMessages()) {
        HandOn(message);
    }
    HeldMessages().clear();
}
