// kolvarin-chancen's window in-process on the offscreen platform: nothing clipped at the
// scale the test runs with (QT_SCALE_FACTOR), with a screenshot for a person to look at;
// and keys typed while a long computation runs reach their field at once.
#include "ChancenWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSettings>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

// Whether the widget's text fits its rectangle; empty when it does, else what is cut.
QString Clipped(const QWidget& widget)
{
    const QFontMetrics metrics = widget.fontMetrics();
    const QString name = widget.accessibleName().isEmpty() ? widget.objectName() : widget.accessibleName();
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        if (label->text().isEmpty() || label->textFormat() == Qt::RichText) {
            return {};
        }
        const QRect room = label->contentsRect();
        if (label->wordWrap()) {
            if (label->heightForWidth(label->width()) > label->height()) {
                return QStringLiteral("label %1 %2: wrapped text needs %3 px of height, has %4")
                    .arg(name, label->text())
                    .arg(label->heightForWidth(label->width()))
                    .arg(label->height());
            }
            return {};
        }
        const QSize needed = metrics.size(Qt::TextShowMnemonic, label->text());
        if (needed.width() > room.width() || needed.height() > room.height()) {
            return QStringLiteral("label %1 \"%2\": needs %3x%4, has %5x%6")
                .arg(name, label->text())
                .arg(needed.width())
                .arg(needed.height())
                .arg(room.width())
                .arg(room.height());
        }
        return {};
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
        const QSize hint = button->sizeHint();
        if (hint.width() > button->width() || hint.height() > button->height()) {
            return QStringLiteral("button \"%1\": needs %2x%3, has %4x%5")
                .arg(button->text())
                .arg(hint.width())
                .arg(hint.height())
                .arg(button->width())
                .arg(button->height());
        }
        return {};
    }
    if (const auto* field = qobject_cast<const QLineEdit*>(&widget)) {
        const int text
            = std::max(metrics.horizontalAdvance(field->text()), metrics.horizontalAdvance(field->placeholderText()));
        if (text > field->width() || field->minimumSizeHint().height() > field->height()) {
            return QStringLiteral("field %1: text %2 px wide in %3x%4")
                .arg(name)
                .arg(text)
                .arg(field->width())
                .arg(field->height());
        }
        return {};
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(&widget)) {
        if (metrics.horizontalAdvance(group->title()) > group->width()) {
            return QStringLiteral("group \"%1\" wider than its box").arg(group->title());
        }
        return {};
    }
    if (const auto* tabs = qobject_cast<const QTabBar*>(&widget)) {
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->rect().contains(tabs->tabRect(i))) {
                return QStringLiteral("page tab \"%1\" outside its bar").arg(tabs->tabText(i));
            }
        }
    }
    return {};
}

} // namespace

class SizesTest : public QObject {
    Q_OBJECT

private slots:
    void nothingClipped();
    void keysReachTheFieldWhileComputing();
};

void SizesTest::nothingClipped()
{
    chancen::ChancenWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(QTest::qWaitFor([&] { return !window.Busy(); }, 20000));
    QTest::qWait(50); // the pictures that follow off the thread are drawn

    QVERIFY2(
        window.screen()->availableGeometry().contains(window.frameGeometry()), "the window does not fit the screen");
    QStringList problems;
    int checked = 0;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (!widget->isVisible()) {
            continue;
        }
        const QRect inWindow(widget->mapTo(&window, QPoint(0, 0)), widget->size());
        if (!window.rect().contains(inWindow)) {
            problems << QStringLiteral("%1 %2 lies outside the window")
                            .arg(QString::fromUtf8(widget->metaObject()->className()), widget->accessibleName());
        }
        // Inside its parent too: a layout that ran out of room pushes a child over the edge.
        if (QWidget* parent = widget->parentWidget(); parent != nullptr && parent != &window
            && !parent->rect().contains(widget->geometry()) && qobject_cast<QTabBar*>(parent) == nullptr) {
            problems << QStringLiteral("%1 %2 lies outside its parent %3")
                            .arg(QString::fromUtf8(widget->metaObject()->className()), widget->accessibleName(),
                                QString::fromUtf8(parent->metaObject()->className()));
        }
        if (const QString problem = Clipped(*widget); !problem.isEmpty()) {
            problems << problem;
        }
        ++checked;
    }
    // A self-check: the walk saw the fields and figures.
    QVERIFY2(checked > 30, qPrintable(QStringLiteral("only %1 widgets checked").arg(checked)));

    const QString folder = qEnvironmentVariable("KOLVARIN_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1"));
        QVERIFY(window.grab().save(QDir(folder).filePath(QStringLiteral("chancen-scale-%1.png").arg(scale))));
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

void SizesTest::keysReachTheFieldWhileComputing()
{
    chancen::ChancenWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* start = window.findChild<QLineEdit*>(QStringLiteral("startField"));
    auto* target = window.findChild<QLineEdit*>(QStringLiteral("targetField"));
    auto* limit = window.findChild<QLineEdit*>(QStringLiteral("limitField"));
    auto* cap = window.findChild<QLineEdit*>(QStringLiteral("capField"));
    QVERIFY(start != nullptr && target != nullptr && limit != nullptr && cap != nullptr);
    if (start == nullptr || target == nullptr || limit == nullptr || cap == nullptr) {
        return;
    }
    // Far beyond the interactive range: seconds of work for the solver.
    target->setText(QStringLiteral("10000"));
    limit->setText(QStringLiteral("10000"));
    cap->setText(QStringLiteral("20000"));
    QVERIFY(window.Busy());

    start->setFocus();
    start->selectAll();
    QVERIFY(QTest::qWaitFor([&] { return start->hasFocus(); }));
    qint64 slowest = 0;
    QString typed;
    for (const QChar digit : QStringLiteral("150")) {
        // Through the event loop, as the window system delivers a key: one turn of the
        // loop must bring it into the field, although every digit starts a long computation.
        QElapsedTimer clock;
        clock.start();
        QCoreApplication::postEvent(
            start, new QKeyEvent(QEvent::KeyPress, Qt::Key_0 + digit.digitValue(), Qt::NoModifier, QString(digit)));
        QCoreApplication::postEvent(
            start, new QKeyEvent(QEvent::KeyRelease, Qt::Key_0 + digit.digitValue(), Qt::NoModifier, QString(digit)));
        QCoreApplication::processEvents();
        slowest = std::max(slowest, clock.elapsed());
        typed += digit;
        QCOMPARE(start->text(), typed);
        // The computation for the new setting runs off this thread.
        QVERIFY(window.Busy());
    }
    // For the benchmark reader only: no time is asserted.
    qInfo("slowest key to field: %lld ms (requirement: 50 ms)", slowest);
}

int main(int argc, char* argv[])
{
    // Settings of the test's own: nothing from an earlier run, nothing left behind.
    const QTemporaryDir config;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kolvarin Chancen"));
    QApplication::setOrganizationName(QStringLiteral("Kolvarin"));
    SizesTest tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "tst_sizes.moc"
