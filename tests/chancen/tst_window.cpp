// The window by keyboard and mouse: refused input marked at its field while the last
// answer stays, the map choosing target and limit, mnemonics, and the settings kept
// between runs.
#include "ChancenFixture.h"
#include "ChartView.h"
#include "Charts.h"
#include "MapView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QObject>
#include <QPushButton>
#include <QTabWidget>

using namespace chancentest;

// Works the window through its fields, map, buttons and shortcuts, and reads the outcome from the
// labels and from Shown(), the setting that the displayed answer belongs to. Most steps change an
// input, wait in Settle and then compare, because the answer follows the input with a delay. The
// tests share one settings store: firstStart expects the defaults 100, 50, 50 and no cap, and
// mnemonicsReachTheFields builds on the target of 50. A test that closes a window with other
// values must therefore put the defaults back.
class WindowTest : public QObject {
    Q_OBJECT

private slots:
    void firstStart()
    {
        chancen::ChancenWindow window;
        window.show();
        QVERIFY(Settle(window));
        QCOMPARE(window.windowTitle(), QStringLiteral("Kolvarin Chancen"));
        QCOMPARE(Field(window, "startField")->text(), QStringLiteral("100"));
        QCOMPARE(Field(window, "targetField")->text(), QStringLiteral("50"));
        QCOMPARE(Field(window, "limitField")->text(), QStringLiteral("50"));
        // An empty cap field means no cap and is valid, unlike an empty start.
        QCOMPARE(Field(window, "capField")->text(), QString());
        QVERIFY(Labelled(window, QStringLiteral("Chance Gewinnziel"))->text().endsWith(QStringLiteral(" %")));
        QVERIFY(Labelled(window, QStringLiteral("Hinweis"))->text().contains(QStringLiteral("0800 137 27 00")));
    }

    void refusedInput_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("errorName");
        QTest::addColumn<QString>("reason");
        // The second character is the letter O, not a zero.
        QTest::newRow("not a number") << "targetField"
                                      << "5O"
                                      << "Gewinnvorgabe Fehler"
                                      << "„5O“ ist keine ganze Zahl";
        QTest::newRow("decimal comma") << "startField"
                                       << "100,5"
                                       << "Anfangssaldo Fehler"
                                       << "„100,5“ ist keine ganze Zahl";
        // One above the largest 32-bit signed value, 2147483647.
        QTest::newRow("beyond 32 bits") << "limitField"
                                        << "2147483648"
                                        << "Maximaler Verlust Fehler"
                                        << "„2147483648“ liegt außerhalb von -2.147.483.648 bis 2.147.483.647";
        QTest::newRow("cap of none") << "capField"
                                     << "0"
                                     << "Höchstens Coups Fehler"
                                     << "„0“ liegt außerhalb von 1 bis 2.147.483.647";
        // The target fits into 32 bits by itself, but with the start of 100 the upper level is
        // 2147483700, which is 53 too many. The error belongs at the target field, the one that
        // was changed.
        QTest::newRow("level beyond 32 bits")
            << "targetField"
            << "2147483600"
            << "Gewinnvorgabe Fehler"
            << "Anfangssaldo mit Gewinnvorgabe oder maximalem Verlust liegt außerhalb von -2.147.483.648 bis "
               "2.147.483.647";
        QTest::newRow("empty start") << "startField"
                                     << ""
                                     << "Anfangssaldo Fehler"
                                     << "„“ ist keine ganze Zahl";
    }

    void refusedInput()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, errorName);
        QFETCH(QString, reason);
        chancen::ChancenWindow window;
        window.show();
        QVERIFY(Settle(window));
        QLabel* chance = Labelled(window, QStringLiteral("Chance Gewinnziel"));
        // Kept to show that refused input leaves the old figure standing, and that the corrected
        // input brings the same figure back.
        const QString answer = chance->text();
        QLineEdit* edit = Field(window, field.toLatin1().constData());
        const QString before = edit->text();
        // Pasted, so that no valid text on the way gives an answer of its own.
        edit->setText(text);
        QVERIFY(Settle(window));

        QLabel* error = Labelled(window, errorName);
        CHANCEN_REQUIRE(error);
        QVERIFY(error->isVisible());
        QVERIFY2(error->text().contains(reason), qPrintable(error->text()));
        // The refusal must appear beside the field; a dialog would block the typing.
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QCOMPARE(chance->text(), answer);
        // The old figure stays readable but is disabled, the sign that it no longer belongs to the
        // input.
        QVERIFY(!chance->isEnabled());
        QVERIFY(Labelled(window, QStringLiteral("Status"))->text().startsWith(QStringLiteral("nicht aktuell")));
        // Only that field is marked.
        for (const QString& other : {QStringLiteral("Anfangssaldo Fehler"), QStringLiteral("Gewinnvorgabe Fehler"),
                 QStringLiteral("Maximaler Verlust Fehler"), QStringLiteral("Höchstens Coups Fehler")}) {
            // The labels of the other fields exist all the time and are merely hidden, so they can
            // be looked up here.
            if (other != errorName) {
                QVERIFY2(!Labelled(window, other)->isVisible(), qPrintable(other));
            }
        }

        // Putting the valid text back must be enough to clear the mark and enable the answer
        // again.
        edit->setText(before);
        QVERIFY(Settle(window));
        QVERIFY(!error->isVisible());
        QVERIFY(chance->isEnabled());
        QCOMPARE(chance->text(), answer);
    }

    void mapChoosesTargetAndLimit()
    {
        chancen::ChancenWindow window;
        window.show();
        QVERIFY(Settle(window));
        auto* pages = window.findChild<QTabWidget*>();
        // MapView declares no meta-object of its own: found by its C++ type.
        chancen::MapView* map = nullptr;
        for (QWidget* widget : window.findChildren<QWidget*>()) {
            // Keeps the first match and skips the cast from then on.
            map = map != nullptr ? map : dynamic_cast<chancen::MapView*>(widget);
        }
        CHANCEN_REQUIRE(map);
        // The map is itself a page of the tab widget and must be in front to receive the mouse and
        // the keys.
        pages->setCurrentWidget(map);
        QVERIFY(map->HasPicture());
        // A copy of the grid as it is before the click. The map is computed anew around the chosen
        // setting, so the cells clicked must be looked up in this one.
        const sim::SweepOptions options = map->Options();
        // The click goes to column 2 and row 1, counted from 0, which must exist.
        QVERIFY(options.targets.Count() > 3 && options.limits.Count() > 3);

        // A click in the middle of a cell.
        const QRectF area = simcli::TargetMapArea(QRectF(map->rect()));
        const double width = area.width() / static_cast<double>(options.targets.Count());
        const double height = area.height() / static_cast<double>(options.limits.Count());
        // Columns count from the left and rows from the bottom, as limits grow upwards. With cells
        // 20 pixels wide, 2.5 widths are 50 pixels, the middle of column 2, which spans 40 to 60.
        // Aiming at the middle leaves room for the rounding to whole pixels.
        const QPointF point(area.left() + 2.5 * width, area.bottom() - 1.5 * height);
        QTest::mouseClick(map, Qt::LeftButton, {}, point.toPoint());
        // Compared before Settle: the click itself must fill the fields, without waiting for the
        // new answer.
        QCOMPARE(Field(window, "targetField")->text(), QString::number(options.targets.At(2)));
        QCOMPARE(Field(window, "limitField")->text(), QString::number(options.limits.At(1)));
        QVERIFY(Settle(window));
        QCOMPARE(window.Shown()->game.target, options.targets.At(2));
        QCOMPARE(window.Shown()->game.limit, options.limits.At(1));

        // The arrow keys move by one cell of the new map around the chosen setting.
        const sim::SweepOptions around = map->Options();
        const std::int32_t target = window.Shown()->game.target;
        const std::int32_t limit = window.Shown()->game.limit;
        // The keys below are sent to the map, so it must still hold the focus after the click and
        // the new computation.
        QVERIFY(map->hasFocus());
        QTest::keyClick(map, Qt::Key_Right);
        QVERIFY(Settle(window));
        QCOMPARE(window.Shown()->game.target, target + around.targets.step);
        QTest::keyClick(map, Qt::Key_Up);
        QVERIFY(Settle(window));
        QCOMPARE(window.Shown()->game.limit, limit + map->Options().limits.step);
        QCOMPARE(Field(window, "limitField")->text(), QString::number(window.Shown()->game.limit));
    }

    void mnemonicsReachTheFields()
    {
        chancen::ChancenWindow window;
        window.show();
        // Shortcuts and focusWidget() depend on the window being active; being visible is not
        // enough.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const std::array<std::pair<Qt::Key, const char*>, 4> keys{{{Qt::Key_G, "targetField"},
            {Qt::Key_M, "limitField"}, {Qt::Key_H, "capField"}, {Qt::Key_A, "startField"}}};
        // Each key names a different field from the one before, so a shortcut that does nothing
        // leaves the focus in the wrong place and fails.
        for (const auto& [key, field] : keys) {
            QTest::keyClick(&window, key, Qt::AltModifier);
            QCOMPARE(QApplication::focusWidget(), Field(window, field));
        }
        // No answer needs Enter: typing alone changes it.
        const QString before = Labelled(window, QStringLiteral("Chance Gewinnziel"))->text();
        QTest::keyClick(&window, Qt::Key_G, Qt::AltModifier);
        // QLineEdit selects its text when a shortcut gives it the focus, and a digit would replace
        // the selection. End drops it, so the 0 is appended and 50 becomes 500.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_0);
        QVERIFY(Settle(window));
        QCOMPARE(window.Shown()->game.target, 500);
        QVERIFY(Labelled(window, QStringLiteral("Chance Gewinnziel"))->text() != before);
    }

    void everyFigureAndControlIsNamed()
    {
        chancen::ChancenWindow window;
        window.show();
        QVERIFY(Settle(window));
        for (QWidget* widget : window.findChildren<QWidget*>()) {
            // Only what can take the focus and is on screen counts, so widgets on pages behind the
            // front one are passed over. Comparing with a QByteArray compares the characters of
            // the class name, not two pointers.
            if (widget->focusPolicy() != Qt::NoFocus && widget->isVisible()
                && widget->metaObject()->className() != QByteArray("QTabBar")) {
                const auto* button = qobject_cast<QAbstractButton*>(widget);
                // A button's visible text serves as its name; any other control needs an
                // accessible name of its own.
                const bool named = !widget->accessibleName().isEmpty() || (button && !button->text().isEmpty());
                QVERIFY2(named, widget->metaObject()->className());
            }
        }
    }

    void settingsKeptBetweenRuns()
    {
        {
            // The inner block destroys the first window before the second is made, so the values
            // can only come from the stored settings.
            chancen::ChancenWindow window;
            window.show();
            Type(window, QStringLiteral("80"), QStringLiteral("40"), QStringLiteral("30"), QStringLiteral("200"));
            QVERIFY(Settle(window));
            // An odd size that a default is unlikely to match by chance.
            window.resize(1111, 777);
            window.close();
        }
        chancen::ChancenWindow again;
        again.show();
        QVERIFY(Settle(again));
        QCOMPARE(Field(again, "startField")->text(), QStringLiteral("80"));
        QCOMPARE(Field(again, "capField")->text(), QStringLiteral("200"));
        QCOMPARE(again.Shown()->maxCoups, std::optional<std::int32_t>(200));
        QCOMPARE(again.size(), QSize(1111, 777));
        // Puts the defaults back, the empty text standing for no cap, and close() then keeps them
        // for the tests that follow.
        Type(again, QStringLiteral("100"), QStringLiteral("50"), QStringLiteral("50"), QString());
        again.close();
    }

    // One game among many: a new one each time, the caption naming the exact chance.
    void sampleGame()
    {
        chancen::ChancenWindow window;
        window.show();
        QVERIFY(Settle(window));
        QLabel* caption = Labelled(window, QStringLiteral("Beispielspiel Text"));
        QVERIFY(caption->text().contains(QStringLiteral("Ein Spiel von vielen")));
        const QString chance = Labelled(window, QStringLiteral("Chance Gewinnziel"))->text();
        QVERIFY2(caption->text().contains(chance), qPrintable(caption->text()));
        QPushButton* another = nullptr;
        for (QPushButton* button : window.findChildren<QPushButton*>()) {
            // The text includes the ampersand of the mnemonic.
            if (button->text() == QStringLiteral("&Neues Beispiel")) {
                another = button;
            }
        }
        CHANCEN_REQUIRE(another);
        QStringList captions{caption->text()};
        for (int i = 0; i < 4; ++i) {
            another->click();
            // Read right after the click, without Settle, so the new game must be drawn within the
            // click itself.
            captions << caption->text();
        }
        captions.removeDuplicates();
        // Two random games may share a caption, so the five need not all differ; the test fails
        // only if they are all the same.
        QVERIFY(captions.size() > 1);
    }
};

CHANCEN_TEST_MAIN(WindowTest)
#include "tst_window.moc"
