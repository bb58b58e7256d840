// The window's files: a picture saved by the output-file rules, and a spin file read
// through kolvarin-sim's reader and played as `backtest --restart` plays it.
#include "ChancenFixture.h"
#include "EmbeddedFonts.h"
#include "SvgCharts.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QObject>
#include <QPushButton>
#include <QTabWidget>

using namespace chancentest;

namespace {

// Drives a ChancenWindow against files in a temporary folder that every test makes for itself, so
// no test meets another's files. The helpers make reproducible spin texts, read files back whole,
// and find the message label or a button. A test opens or saves a file, waits in Settle where the
// window works on, then compares the bytes on disk, the labels and the window's own state. Where
// kolvarin-sim sets the expected result, the test runs the command on the same file and looks for
// its output in the window's summary.
QByteArray Spins(int count, std::uint32_t seed)
{
    QByteArray text;
    std::uint32_t state = seed;
    for (int i = 0; i < count; ++i) {
        // Unsigned 32-bit arithmetic wraps on overflow by definition, so a seed gives the same
        // spins on every platform.
        state = state * 1664525U + 1013904223U;
        // The upper 16 bits modulo 37 give a number from 0 to 36. With seed 7 the first state is
        // 1025555898, its upper half 15648, and the first spin 34. Every twentieth number closes
        // its line.
        text += QByteArray::number((state >> 16U) % 37U) + (i % 20 == 19 ? "\n" : " ");
    }
    return text;
}

// False when the file cannot be opened or takes fewer bytes than given. An existing file is
// replaced.
bool Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened reads as empty, so a comparison with content that is not empty
// fails for a missing file too.
QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString Message(QWidget& window)
{
    return Labelled(window, QStringLiteral("Meldung"))->text();
}

// Compares the whole text, so the caller must include the mnemonic's ampersand, as in
// "Abbre&chen". The first match wins; nullptr when there is none.
QPushButton* Button(QWidget& window, const QString& text)
{
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        if (button->text() == text) {
            return button;
        }
    }
    return nullptr;
}

} // namespace

class FilesTest : public QObject {
    Q_OBJECT

private slots:
    void savesEachPicture_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("magic");
        for (int page = 0; page < 4; ++page) {
            // The hex escape ends before the P, which is no hex digit, so the magic is the four
            // bytes that begin a PNG file.
            QTest::addRow("png %d", page) << page << "bild.png" << QByteArray("\x89PNG");
        }
        // The row exists only where SvgCharts() is true; other builds run the four PNG rows alone.
        if (simcli::SvgCharts()) {
            QTest::newRow("svg") << 1 << "karte.svg" << QByteArray("<?xml");
        }
    }

    void savesEachPicture()
    {
        QFETCH(int, page);
        QFETCH(QString, name);
        QFETCH(QByteArray, magic);
        const QTemporaryDir folder;
        chancen::ChancenWindow window;
        window.show();
        QVERIFY(Settle(window));
        window.findChild<QTabWidget*>()->setCurrentIndex(page);
        const QString path = folder.filePath(name);
        QVERIFY2(window.SavePictureTo(path), qPrintable(Message(window)));
        // Checks the format by its first bytes, not what is drawn.
        QVERIFY(Read(path).startsWith(magic));
        // Drawn in the embedded face, which the window registers for its pictures alone.
        QCOMPARE(QFontDatabase::applicationFontFamilies(0), QStringList{EmbeddedFontFamily()});
        // Nothing but the picture is left in the folder.
        QCOMPARE(
            QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{name});
    }

    // A refused target keeps what it holds: the open spin file, a name this build does
    // not draw, a folder.
    void refusedTargetKeepsItsFile()
    {
        const QTemporaryDir folder;
        const QString spins = folder.filePath(QStringLiteral("permanenz.txt"));
        const QByteArray content = Spins(400, 7);
        QVERIFY(Write(spins, content));
        chancen::ChancenWindow window;
        window.show();
        window.OpenSpinFile(spins);
        QVERIFY(Settle(window));
        // The file must be the open one before the save below, or the refusal would not show that
        // an open input is protected.
        QCOMPARE(window.SpinFile(), spins);

        QVERIFY(!window.SavePictureTo(spins));
        // The name ends in .txt as well, so the wording is checked to tell this refusal from one
        // over the file type.
        QVERIFY2(Message(window).contains(QStringLiteral("ist eine Eingabedatei")), qPrintable(Message(window)));
        QCOMPARE(Read(spins), content);
        qsizetype links = 0;
#ifndef Q_OS_WIN // Windows makes a shortcut, a file of its own, not another name
        // The same file under another name.
        QVERIFY(QFile::link(spins, folder.filePath(QStringLiteral("link.png"))));
        // The link's name ends in .png, so its name alone gives no ground for refusal. Writing
        // through it would change the spin file, which is why that is the file read back.
        QVERIFY(!window.SavePictureTo(folder.filePath(QStringLiteral("link.png"))));
        QCOMPARE(Read(spins), content);
        links = 1;
#endif

        const QString old = folder.filePath(QStringLiteral("alt.jpg"));
        QVERIFY(Write(old, "old"));
        QVERIFY(!window.SavePictureTo(old));
        QCOMPARE(Read(old), QByteArray("old"));

        // Again a picture's name, so that the refusal must come from the target being a folder.
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("ordner.png")));
        QVERIFY(!window.SavePictureTo(folder.filePath(QStringLiteral("ordner.png"))));
        QVERIFY2(Message(window).contains(QStringLiteral("keine gewöhnliche Datei")), qPrintable(Message(window)));
        // The spin file, the old picture, the folder (and the link): nothing else left.
        QCOMPARE(
            QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 3 + links);
    }

    // The games of a file as the command counts them, against the same exact chance.
    void playsAsBacktestRestart()
    {
        const QTemporaryDir folder;
        const QString spins = folder.filePath(QStringLiteral("permanenz.txt"));
        QVERIFY(Write(spins, Spins(6000, 11)));
        chancen::ChancenWindow window;
        window.show();
        Type(window, QStringLiteral("100"), QStringLiteral("30"), QStringLiteral("40"), QStringLiteral("25"));
        QVERIFY(Settle(window));
        window.OpenSpinFile(spins);
        QVERIFY(Settle(window));
        // Start, target and limit repeat what was typed above; the cap of 25 is not passed, so the
        // command plays its games without it.
        const SimRun run = RunSim({QStringLiteral("backtest"), QStringLiteral("--restart"),
            QStringLiteral("--start=100"), QStringLiteral("--target=30"), QStringLiteral("--limit=40"), spins});
        QCOMPARE(run.status, 0);
        const QString targets = ReportValue(run.out, QStringLiteral("  Spiele mit Gewinnziel"));
        const QString pValue = ReportValue(run.out, QStringLiteral("  p-Wert"));
        // Every string contains the empty string, so a value missing from the report would let the
        // two checks below pass unnoticed.
        QVERIFY(!targets.isEmpty() && !pValue.isEmpty());
        const QString summary = Labelled(window, QStringLiteral("Permanenz Ergebnis"))->text();
        QVERIFY2(summary.contains(targets), qPrintable(summary + QStringLiteral("\n") + targets));
        QVERIFY2(summary.contains(QStringLiteral("p-Wert ") + pValue), qPrintable(summary));
        // The cap is the window's, not the file's: the settings stay as they were.
        QCOMPARE(Field(window, "capField")->text(), QStringLiteral("25"));
    }

    void badSpinFileGivesTheReadersReason()
    {
        const QTemporaryDir folder;
        const QString good = folder.filePath(QStringLiteral("gut.txt"));
        const QString bad = folder.filePath(QStringLiteral("schlecht.txt"));
        QVERIFY(Write(good, Spins(300, 3)));
        // 37 is the one number here outside the 0 to 36 that Spins writes.
        QVERIFY(Write(bad, "12 7 36\n5 37 1\n"));
        chancen::ChancenWindow window;
        window.show();
        window.OpenSpinFile(good);
        QVERIFY(Settle(window));
        // A copy, so that the comparison values stay fixed whatever the window computes later.
        const sim::ExactOptions shown = *window.Shown();

        // The second file is never written. Both rounds expect the good file afterwards, so the
        // second also starts from it.
        for (const QString& path : {bad, folder.filePath(QStringLiteral("fehlt.txt"))}) {
            window.OpenSpinFile(path);
            QVERIFY(Settle(window));
            const SimRun run = RunSim({QStringLiteral("backtest"), QStringLiteral("--restart"), path});
            QVERIFY(run.status != 0);
            // Leaves the bare reason: "kolvarin-sim: X (Hilfe: Y)" becomes "X". Trimming comes
            // first, since a line end left at the back would keep the reason from being found in
            // the summary.
            const QString reason = run.err.trimmed()
                                       .remove(QStringLiteral("kolvarin-sim: "))
                                       .remove(QRegularExpression(QStringLiteral(" \\(Hilfe: .*\\)$")));
            QVERIFY(!reason.isEmpty());
            const QString summary = Labelled(window, QStringLiteral("Permanenz Ergebnis"))->text();
            QVERIFY2(summary.contains(reason), qPrintable(summary + QStringLiteral("\n") + reason));
            QCOMPARE(QApplication::activeModalWidget(), nullptr);
            QCOMPARE(window.SpinFile(), good);
            QCOMPARE(window.Shown()->game.target, shown.game.target);
            QCOMPARE(Field(window, "targetField")->text(), QString::number(shown.game.target));
        }
    }

    // Cancelled reading leaves the file shown before; nothing of the new one arrives.
    void cancelledReadingKeepsTheFileBefore()
    {
        const QTemporaryDir folder;
        const QString small = folder.filePath(QStringLiteral("klein.txt"));
        const QString large = folder.filePath(QStringLiteral("gross.txt"));
        QVERIFY(Write(small, Spins(300, 5)));
        // Two million spins, so that reading is still under way when the button is clicked; the
        // click follows with no wait between.
        QVERIFY(Write(large, Spins(2000000, 9)));
        chancen::ChancenWindow window;
        window.show();
        window.OpenSpinFile(small);
        QVERIFY(Settle(window));
        window.OpenSpinFile(large);
        QPushButton* cancel = Button(window, QStringLiteral("Abbre&chen"));
        QVERIFY(cancel != nullptr);
        cancel->click();
        QVERIFY(Settle(window));
        // Gives a late result of the cancelled reading time to arrive, so that the next check
        // would notice it.
        QTest::qWait(50);
        QCOMPARE(window.SpinFile(), small);
        QVERIFY(Labelled(window, QStringLiteral("Permanenz Ergebnis"))
                    ->text()
                    .startsWith(QStringLiteral("Lesen abgebrochen")));
    }
};

CHANCEN_TEST_MAIN(FilesTest)
#include "tst_files.moc"
