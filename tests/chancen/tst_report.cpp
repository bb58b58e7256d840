// The start-up benchmark's report: nothing is installed without its variable; with
// it, one line follows the first paint of the figure once it shows a current value.
#include "ChancenFixture.h"
#include "FirstAnswerReport.h"

#include <QEvent>
#include <QFile>
#include <QObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <chrono>

using namespace chancentest;

namespace {

// Checks when ReportFirstAnswerDrawn writes its file, first on a whole window and then on a bare
// label whose text and enabled state the test controls. The variable holds the report's path and
// must be set before the call. PaintCount shows that a paint has taken place, so that a missing
// file means the report was held back. The stamp is checked against SteadyNow, which reads the
// steady clock in nanoseconds.
class PaintCount final : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        // Returning false hands the event on; true would swallow the paint and the label would not
        // be drawn.
        count += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

long long SteadyNow()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The time of the one report line in `text`, or -1.
long long ReportedTime(const QByteArray& text)
{
    // Anchored at both ends: "first_answer_drawn_ns 42\n" gives 42, while two such lines, or an
    // empty text from a missing file, give -1.
    const QRegularExpression line(QStringLiteral("^first_answer_drawn_ns (\\d+)\n$"));
    const QRegularExpressionMatch match = line.match(QString::fromUtf8(text));
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

} // namespace

class ReportTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this after each test function and data row, even a failed one, so the variable
    // does not leak into the next.
    void cleanup() { qunsetenv(chancen::FirstAnswerReportVariable); }

    void inertWithoutTheVariable()
    {
        // The variable may have come in with the environment of the test run.
        qunsetenv(chancen::FirstAnswerReportVariable);
        chancen::ChancenWindow window;
        QLabel* chance = Labelled(window, QStringLiteral("Chance Gewinnziel"));
        QVERIFY(chance != nullptr);
        const QObjectList before = chance->children();
        QVERIFY(!chancen::ReportFirstAnswerDrawn(window, QStringLiteral("Chance Gewinnziel")));
        QCOMPARE(chance->children(), before);
    }

    void oneLineAfterTheWindowsFirstAnswer()
    {
        const QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("report"));
        qputenv(chancen::FirstAnswerReportVariable, path.toUtf8());
        const long long created = SteadyNow();
        chancen::ChancenWindow window;
        // Installed before show(), so that the first paint cannot be missed.
        QVERIFY(chancen::ReportFirstAnswerDrawn(window, QStringLiteral("Chance Gewinnziel")));
        window.show();
        QTRY_VERIFY(QFile::exists(path));
        // Forces another paint; a second line appended for it would turn the stamp into -1.
        Labelled(window, QStringLiteral("Chance Gewinnziel"))->repaint();
        QCoreApplication::processEvents();
        const long long stamp = ReportedTime(Read(path));
        QVERIFY2(stamp >= created && stamp <= SteadyNow(), Read(path).constData());
    }

    void onlyOnceTheFigureIsCurrent_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("enabled");
        // Each row lacks one of the two conditions: here the text, below the enabled state that
        // marks a value as current.
        QTest::newRow("no value yet") << QString() << true;
        QTest::newRow("value not current") << QStringLiteral("47,4 %") << false;
    }

    void onlyOnceTheFigureIsCurrent()
    {
        QFETCH(QString, text);
        QFETCH(bool, enabled);
        const QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("report"));
        qputenv(chancen::FirstAnswerReportVariable, path.toUtf8());
        QLabel label(text);
        label.setEnabled(enabled);
        PaintCount paints;
        label.installEventFilter(&paints);
        QVERIFY(chancen::ReportFirstAnswerDrawn(label));
        label.show();
        // Without a paint the absent file would prove nothing.
        QTRY_VERIFY(paints.count > 0);
        QCoreApplication::processEvents();
        QVERIFY(!QFile::exists(path));

        label.setText(QStringLiteral("48,6 %"));
        label.setEnabled(true);
        QTRY_VERIFY(QFile::exists(path));
        QVERIFY(ReportedTime(Read(path)) > 0);
    }
};

CHANCEN_TEST_MAIN(ReportTest)
#include "tst_report.moc"
