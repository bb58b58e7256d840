// What the window tests share: the window's parts by their accessible names, waiting
// for an answer, and kolvarin-sim's own report to compare with.
#pragma once

#include "ChancenWindow.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <cstdlib>

namespace chancentest {

inline QLabel* Labelled(QWidget& window, const QString& name)
{
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (label->accessibleName() == name) {
            return label;
        }
    }
    return nullptr;
}

inline QLineEdit* Field(QWidget& window, const char* objectName)
{
    return window.findChild<QLineEdit*>(QString::fromLatin1(objectName));
}

// Sets the four fields (the cap may be empty) as typed text, one field after another.
inline void Type(QWidget& window, const QString& start, const QString& target, const QString& limit, const QString& cap)
{
    const std::array<std::pair<const char*, QString>, 4> fields{
        {{"startField", start}, {"targetField", target}, {"limitField", limit}, {"capField", cap}}};
    for (const auto& [name, text] : fields) {
        QLineEdit* field = Field(window, name);
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }
}

// Waits until the window has no computation or file under way.
inline bool Settle(const chancen::ChancenWindow& window)
{
    return QTest::qWaitFor([&] { return !window.Busy(); }, 120000);
}

// kolvarin-sim's output in the C locale, whatever the test's locale is.
struct SimRun {
    int status = -1;
    QString out;
    QString err;
};
inline SimRun RunSim(const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    environment.remove(QStringLiteral("LANG"));
    process.setProcessEnvironment(environment);
    process.start(QString::fromLocal8Bit(qgetenv("KOLVARIN_SIM")), arguments);
    process.waitForFinished(300000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
        QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

// The value after a report line's label (the label padded to 30 characters).
inline QString ReportValue(const QString& report, const QString& label)
{
    const QRegularExpression line(QStringLiteral("^") + QRegularExpression::escape(label) + QStringLiteral(" +(.*)$"),
        QRegularExpression::MultilineOption);
    return line.match(report).captured(1).trimmed();
}

} // namespace chancentest

// A test program's main: the settings of the window in a fresh folder of their own.
// QVERIFY of a pointer that the test goes on to use: a null one ends the test, as the
// static analyser can see.
#define CHANCEN_REQUIRE(pointer)                                                                                       \
    do {                                                                                                               \
        QVERIFY((pointer) != nullptr);                                                                                 \
        if ((pointer) == nullptr) {                                                                                    \
            return;                                                                                                    \
        }                                                                                                              \
    } while (false)

#define CHANCEN_TEST_MAIN(TestClass)                                                                                   \
    int main(int argc, char* argv[])                                                                                   \
    {                                                                                                                  \
        /* Settings of the tests' own: nothing from an earlier run, nothing left behind (on */                         \
        /* Windows the registry of the test's fresh Wine prefix). */                                                   \
        const QTemporaryDir configuration;                                                                             \
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, configuration.path());                       \
        QApplication application(argc, argv);                                                                          \
        QApplication::setApplicationName(QStringLiteral("Kolvarin Chancen"));                                          \
        QApplication::setOrganizationName(QStringLiteral("Kolvarin"));                                                 \
        TestClass test;                                                                                                \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
