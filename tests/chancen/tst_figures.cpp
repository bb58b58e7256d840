// The window's figures against kolvarin-sim exact's report, setting by setting: the same
// solver, the same German numbers, in whatever locale the test runs.
#include "ChancenFixture.h"

#include <QObject>

using namespace chancentest;

namespace {

// The figures of a report in the window's order; empty where the report has none.
QStringList ReportFigures(const QString& report)
{
    const QRegularExpression coups(QStringLiteral(
        "Mittel ([^,]+,\\d+), Median ([\\d.]+); 90 % der Spiele enden nach höchstens ([\\d.]+), 99 % nach "
        "höchstens ([\\d.]+) Coups"));
    const QRegularExpressionMatch lengths = coups.match(ReportValue(report, QStringLiteral("Coups je Spiel")));
    const auto withoutUnit = [](QString value) { return value.remove(QRegularExpression(QStringLiteral(" Stücke$"))); };
    QString cap = ReportValue(report, QStringLiteral("  Coup-Grenze erreicht"));
    return {ReportValue(report, QStringLiteral("  Gewinnziel erreicht")),
        ReportValue(report, QStringLiteral("  Verlustgrenze erreicht")),
        cap.isEmpty() ? QStringLiteral("ohne Coup-Grenze") : cap, lengths.captured(1), lengths.captured(2),
        lengths.captured(3), lengths.captured(4),
        withoutUnit(ReportValue(report, QStringLiteral("Endsaldo im Mittel"))),
        withoutUnit(ReportValue(report, QStringLiteral("Ergebnis je Spiel"))),
        withoutUnit(ReportValue(report, QStringLiteral("Ergebnis je Wettcoup"))).remove(QStringLiteral("-7/37 = "))};
}

const QStringList FigureNames{QStringLiteral("Chance Gewinnziel"), QStringLiteral("Chance Verlustgrenze"),
    QStringLiteral("Chance Coup-Grenze"), QStringLiteral("Mittlere Coups"), QStringLiteral("Median Coups"),
    QStringLiteral("Ende bis Coup 90 %"), QStringLiteral("Ende bis Coup 99 %"), QStringLiteral("Mittlerer Endsaldo"),
    QStringLiteral("Mittleres Ergebnis je Spiel"), QStringLiteral("Ergebnis je Setzcoup")};

} // namespace

class FiguresTest : public QObject {
    Q_OBJECT

private slots:
    // The report parser finds every figure, so that the comparison below cannot pass
    // on empty texts.
    void parsesEveryFigure()
    {
        const SimRun run = RunSim({QStringLiteral("exact"), QStringLiteral("--max-coups"), QStringLiteral("40")});
        QCOMPARE(run.status, 0);
        const QStringList figures = ReportFigures(run.out);
        QCOMPARE(figures.size(), FigureNames.size());
        for (const QString& figure : figures) {
            QVERIFY2(!figure.isEmpty() && figure != QStringLiteral("ohne Coup-Grenze"), qPrintable(run.out));
        }
    }

    void sameAsTheCommand_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("limit");
        QTest::addColumn<QString>("cap");
        QTest::newRow("first start") << "100"
                                     << "50"
                                     << "50"
                                     << "";
        QTest::newRow("cap") << "100"
                             << "50"
                             << "50"
                             << "100";
        QTest::newRow("cap of one coup") << "100"
                                         << "50"
                                         << "50"
                                         << "1";
        QTest::newRow("zero target") << "100"
                                     << "0"
                                     << "50"
                                     << "";
        QTest::newRow("zero limit") << "100"
                                    << "50"
                                    << "0"
                                    << "";
        QTest::newRow("negative target") << "100"
                                         << "-5"
                                         << "50"
                                         << "";
        QTest::newRow("negative limit") << "100"
                                        << "50"
                                        << "-7"
                                        << "30";
        QTest::newRow("negative start") << "-250"
                                        << "120"
                                        << "30"
                                        << "";
        QTest::newRow("wide and capped") << "0"
                                         << "1000"
                                         << "1000"
                                         << "1000";
        // The distribution of coups follows the other figures, longer than a frame later.
        QTest::newRow("wide without a cap") << "0"
                                            << "400"
                                            << "400"
                                            << "";
        // The last starting balances whose games stay inside 32 bits.
        QTest::newRow("highest start") << "2147483561"
                                       << "50"
                                       << "50"
                                       << "";
        QTest::newRow("lowest start") << "-2147483591"
                                      << "20"
                                      << "50"
                                      << "200";
        QTest::newRow("plus sign") << "+100"
                                   << "+20"
                                   << "30"
                                   << "+500";
    }

    void sameAsTheCommand()
    {
        QFETCH(QString, start);
        QFETCH(QString, target);
        QFETCH(QString, limit);
        QFETCH(QString, cap);
        chancen::ChancenWindow window;
        window.show();
        Type(window, start, target, limit, cap);
        QVERIFY(Settle(window));
        QStringList arguments{QStringLiteral("exact"), QStringLiteral("--start=") + start,
            QStringLiteral("--target=") + target, QStringLiteral("--limit=") + limit};
        if (!cap.isEmpty()) {
            arguments << QStringLiteral("--max-coups=") + cap;
        }
        const SimRun run = RunSim(arguments);
        QCOMPARE(run.status, 0);
        const QStringList expected = ReportFigures(run.out);
        for (qsizetype i = 0; i < FigureNames.size(); ++i) {
            QLabel* figure = Labelled(window, FigureNames[i]);
            QVERIFY2(figure != nullptr, qPrintable(FigureNames[i]));
            QCOMPARE(figure->text(), expected[i]);
            QVERIFY(figure->isEnabled());
        }
        QVERIFY(!Labelled(window, QStringLiteral("Status"))->text().startsWith(QStringLiteral("nicht aktuell")));
    }

    // A setting the solver refuses: the window says what the command says, and the
    // figures before it stay, marked as not current.
    void refusalAsTheCommand_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("limit");
        QTest::newRow("beyond 32 bits") << "2147483562"
                                        << "50"
                                        << "50";
        QTest::newRow("below 32 bits") << "-2147483592"
                                       << "20"
                                       << "50";
        QTest::newRow("minutes of work") << "0"
                                         << "2000000000"
                                         << "50";
    }

    void refusalAsTheCommand()
    {
        QFETCH(QString, start);
        QFETCH(QString, target);
        QFETCH(QString, limit);
        chancen::ChancenWindow window;
        window.show();
        QVERIFY(Settle(window));
        QLabel* chance = Labelled(window, QStringLiteral("Chance Gewinnziel"));
        // Pasted, so that no setting on the way is computed.
        Field(window, "startField")->setText(start);
        Field(window, "targetField")->setText(target);
        Field(window, "limitField")->setText(limit);
        QVERIFY(Settle(window));
        const SimRun run = RunSim({QStringLiteral("exact"), QStringLiteral("--start=") + start,
            QStringLiteral("--target=") + target, QStringLiteral("--limit=") + limit});
        QCOMPARE(run.status, 2);
        QString reason = run.err.trimmed();
        reason.remove(QStringLiteral("kolvarin-sim: "));
        reason.remove(QRegularExpression(QStringLiteral(" \\(Hilfe: .*\\)$")));
        QVERIFY(!reason.isEmpty());
        const QString status = Labelled(window, QStringLiteral("Status"))->text();
        QVERIFY2(status.startsWith(QStringLiteral("nicht aktuell")) && status.contains(reason), qPrintable(status));
        // The last answer stays, marked as not current.
        QVERIFY(!chance->isEnabled());
        QVERIFY(!chance->text().isEmpty());
    }
};

CHANCEN_TEST_MAIN(FiguresTest)
#include "tst_figures.moc"
