// Kolvarin Chancen's window built for Windows and run under Wine: settings typed into its
// fields key by key, and its chance of the target compared with the figure the Linux
// build of kolvarin-sim gives for the same setting. The settings and figures come from
// chancen_check.py, one per line of the file KOLVARIN_CHANCEN_EXPECTED names:
// start|target|limit|cap|figure (an empty cap: none).
#include "ChancenFixture.h"

#include <QFile>
#include <QObject>

#include <memory>

using namespace chancentest;

class ChancenUnderWine : public QObject {
    Q_OBJECT

private slots:
    void answersAsTheLinuxBuild_data()
    {
        QTest::addColumn<QStringList>("setting");
        QTest::addColumn<QString>("figure");
        QFile table(QString::fromLocal8Bit(qgetenv("KOLVARIN_CHANCEN_EXPECTED")));
        QVERIFY2(table.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(table.fileName()));
        int rows = 0;
        for (const QString& line : QString::fromUtf8(table.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            QStringList fields = line.split(QLatin1Char('|'));
            QCOMPARE(fields.size(), 5);
            const QString figure = fields.takeLast();
            QTest::newRow(qPrintable(fields.join(QLatin1Char(' ')))) << fields << figure;
            ++rows;
        }
        // A table without rows would let the comparison pass on nothing.
        QVERIFY(rows > 0);
    }

    // One window for every row, as a player changes one setting after another.
    void answersAsTheLinuxBuild()
    {
        QFETCH(QStringList, setting);
        QFETCH(QString, figure);
        QVERIFY(!figure.isEmpty());
        Type(*window_, setting[0], setting[1], setting[2], setting[3]);
        QVERIFY(Settle(*window_));
        QLabel* chance = Labelled(*window_, QStringLiteral("Chance Gewinnziel"));
        QVERIFY(chance != nullptr);
        QCOMPARE(chance->text(), figure);
    }

    void initTestCase()
    {
        window_ = std::make_unique<chancen::ChancenWindow>();
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        QVERIFY(Settle(*window_));
    }

    void cleanupTestCase() { window_.reset(); }

private:
    std::unique_ptr<chancen::ChancenWindow> window_;
};

CHANCEN_TEST_MAIN(ChancenUnderWine)

#include "ChancenWine.moc"
