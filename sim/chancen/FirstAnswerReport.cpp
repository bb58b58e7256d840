/*
 * Watches one label through an event filter and appends a time stamp to a file once the label has
 * been painted with an answer. The environment variable is read first; without it no watcher is
 * created. The watcher reports once, then deletes itself.
 */
#include "FirstAnswerReport.h"

#include <QByteArray>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QObject>
#include <QTimer>
#include <QtGlobal>

#include <chrono>
#include <cstdio>
#include <string>
#include <utility>

namespace chancen {

namespace {

// A child of the label, which therefore owns it: if the label goes first, the watcher and its
// timer go too, and the reference is not used after that.
class FirstPaintWatch final : public QObject {
public:
    FirstPaintWatch(QLabel& label, QString path)
        : QObject(&label)
        , label_(label)
        , path_(std::move(path))
    {
        after_.setSingleShot(true);
        connect(&after_, &QTimer::timeout, this, [this] {
            Write();
            deleteLater();
        });
        label.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A disabled or empty label is painted too, before there is an answer; such paints are
        // passed over and the watch goes on.
        if (watched == &label_ && event->type() == QEvent::Paint && !seen_ && label_.isEnabled()
            && !label_.text().isEmpty()) {
            seen_ = true;
            label_.removeEventFilter(this);
            // The frame is painted and flushed in the same pass; the line follows it.
            after_.start(0);
        }
        // The filter runs before the label handles the event, so false is needed for the label to
        // paint at all.
        return false;
    }

private:
    void Write() const
    {
        const auto now
            = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch());
        const std::string line = "first_answer_drawn_ns " + std::to_string(now.count()) + "\n";
        // Appended as a stream: the name may be a pipe, which has no position to seek.
        if (std::FILE* file = std::fopen(QFile::encodeName(path_).constData(), "ab")) {
            std::fputs(line.c_str(), file);
            std::fclose(file);
        }
    }

    QLabel& label_;
    QString path_;
    QTimer after_;
    bool seen_ = false;
};

QString ReportPath()
{
    return qEnvironmentVariable(FirstAnswerReportVariable);
}

} // namespace

bool ReportFirstAnswerDrawn(QLabel& label)
{
    const QString path = ReportPath();
    if (path.isEmpty()) {
        return false;
    }
    new FirstPaintWatch(label, path);
    return true;
}

bool ReportFirstAnswerDrawn(QWidget& window, const QString& accessibleName)
{
    if (ReportPath().isEmpty()) {
        return false;
    }
    // The first label with the name is taken; later ones of the same name are not watched.
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (label->accessibleName() == accessibleName) {
            return ReportFirstAnswerDrawn(*label);
        }
    }
    return false;
}

} // namespace chancen
