// The main window as a player uses it: its layout, entering numbers, the history and
// bet columns with their colours, the account, the notices and the other buttons.

#include "Application.h"
#include "ProgramFixture.h"
#include "Unit1.h"
#include "Unit3.h"
#include "Unit5.h"
#include "Unit6.h"

#include <QAbstractButton>
#include <QTest>
#include <QWindow>

#include <array>
#include <utility>
#include <vector>

namespace {

std::array<TLabel*, 12> HistoryColumn()
{
    return {Form1->Label2, Form1->Label3, Form1->Label4, Form1->Label5, Form1->Label6, Form1->Label7, Form1->Label8,
        Form1->Label9, Form1->Label10, Form1->Label11, Form1->Label12, Form1->Label13};
}

std::array<TLabel*, 7> BetColumn()
{
    return {
        Form1->Label17, Form1->Label18, Form1->Label19, Form1->Label20, Form1->Label21, Form1->Label22, Form1->Label23};
}

QStringList Texts(const auto& labels)
{
    QStringList texts;
    for (const TLabel* label : labels) {
        texts << label->Caption();
    }
    return texts;
}

// Sets profit target and maximum loss through the target-and-limit window.
void SetTargetAndLimit(const QString& target, const QString& maxLoss)
{
    WhenShownModally(Form3, [=] {
        Form3->Edit1->setText(target);
        Form3->Edit2->setText(maxLoss);
        QTest::mouseClick(Form3->Button1, Qt::LeftButton);
    });
    Form1->GewinnundVerluststufe1->trigger();
}

QColor Drawn(const TLabel* label)
{
    return label->palette().color(QPalette::WindowText);
}

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init() { CreateProgram(); }
    void cleanup() { DestroyProgram(); }

    void layout();
    void tabCycleSkipsTheHiddenField();
    void beforeTheFirstConfirmation();
    void workedExample();
    void numberTextAndColour_data();
    void numberTextAndColour();
    void betColumnShowsOnlyTableNumbers();
    void failedConversionOnlyCounts();
    void bothNoticesBeforeTheColumnsAreWritten();
    void notice_data();
    void notice();
    void enterAfterAClickOnAButtonClicksItAgain();
    void placeholderButton();
    void resizingMovesNoControl();
};

void MainWindowTest::layout()
{
    StartProgram();
    // Frame at its designed place; client area = outer size less frame and title bar.
    QCOMPARE(Form1->geometry(), QRect(324, 65, 194 - 8, 447 - 8 - 19));
    QCOMPARE(Form1->windowTitle(), QStringLiteral("Kolvarin Vers. 1.0"));
    QVERIFY(!Form1->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!Form1->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(Form1->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QCOMPARE(Form1->ClientArea()->geometry(), QRect(0, 19, 186, 401)); // below the menu bar

    struct Row {
        QWidget* control;
        QRect geometry;
        QString text;
    };
    const std::vector<Row> fixed{
        {Form1->Edit1, {59, 8, 33, 21}, "00"},
        {Form1->Button1, {100, 8, 75, 21}, "OK"},
        {Form1->Button4, {8, 32, 169, 25}, "Falscheingabe"},
        {Form1->Panel1, {8, 64, 49, 209}, {}},
        {Form1->Panel2, {72, 64, 105, 209}, {}},
        {Form1->Panel3, {8, 280, 169, 113}, {}},
        {Form1->Label13, {8, 184, 33, 13}, "--"},
        {Form1->Label23, {8, 144, 89, 13}, "--"},
        {Form1->Label37, {56, 184, 25, 13}, "--"},
        {Form1->Label30, {75, 8, 46, 13}, "100"}, // the starting balance as typed
        {Form1->Label32, {75, 24, 46, 13}, "0"},
        {Form1->Label39, {75, 40, 46, 13}, "0"},
        {Form1->Label36, {88, 56, 33, 13}, "0"},
        {Form1->Button2, {8, 80, 75, 25}, "Vordergrund"},
        {Form1->Button3, {88, 80, 75, 25}, "Hintergrund"},
    };
    for (const auto& [control, geometry, text] : fixed) {
        QCOMPARE(control->geometry(), geometry);
        if (const auto* label = qobject_cast<QLabel*>(control)) {
            QCOMPARE(label->text(), text);
        } else if (const auto* button = qobject_cast<QAbstractButton*>(control)) {
            QCOMPARE(button->text(), text);
        } else if (const auto* edit = qobject_cast<QLineEdit*>(control)) {
            QCOMPARE(edit->text(), text);
        }
    }
    for (int n = 0; n < 12; ++n) {
        QCOMPARE(HistoryColumn().at(static_cast<std::size_t>(n))->geometry(), QRect(8, 8 + 16 * n, 33, 13));
    }
    for (int n = 0; n < 7; ++n) {
        QCOMPARE(BetColumn().at(static_cast<std::size_t>(n))->geometry(), QRect(8, 48 + 16 * n, 89, 13));
    }

    // Labels that size themselves to their text stand at their designed place;
    // the font keeps them close to their designed width.
    struct AutoSized {
        TLabel* label;
        QRect designed;
        QString text;
        bool bold;
    };
    const std::vector<AutoSized> autoSized{
        {Form1->Label1, {8, 12, 47, 13}, "Eingabe", true},
        {Form1->Label14, {35, 8, 33, 13}, "Setze", true},
        {Form1->Label27, {40, 24, 19, 13}, "auf", true},
        {Form1->Label25, {24, 184, 34, 13}, "Coup:", true},
        {Form1->Label28, {8, 8, 67, 13}, "Anfangssaldo:", false},
        {Form1->Label16, {8, 24, 65, 13}, "Einsatz Coup:", false},
        {Form1->Label24, {8, 40, 39, 13}, "Gewinn:", false},
        {Form1->Label34, {8, 56, 53, 13}, "Saldo Neu:", false},
        {Form1->Label29, {128, 8, 34, 13}, "Stücke", false},
        {Form1->Label33, {127, 24, 34, 13}, "Stücke", false},
        {Form1->Label38, {127, 40, 34, 13}, "Stücke", false},
        {Form1->Label35, {127, 56, 34, 13}, "Stücke", false},
    };
    for (const auto& [label, designed, text, bold] : autoSized) {
        QCOMPARE(label->Caption(), text);
        QCOMPARE(label->pos(), designed.topLeft());
        QVERIFY2(qAbs(label->width() - designed.width()) <= 9, qPrintable(text));
        QCOMPARE(label->font().bold(), bold);
        QCOMPARE(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    }
    QCOMPARE(Form1->Label15->Caption(), QString());
    QCOMPARE(Form1->Label30->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    QCOMPARE(Form1->Label2->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QVERIFY(Form1->Label2->font().bold() && Form1->Label17->font().bold() && Form1->Label37->font().bold());
    QVERIFY(!Form1->Label30->font().bold());
    QVERIFY(Form1->Edit2->isHidden());
    QVERIFY(Form1->Button1->isDefault());

    const auto menus = Form1->MainMenu1->actions();
    QCOMPARE(menus.size(), 1);
    QCOMPARE(menus.first()->text(), QStringLiteral("Datei"));
    const auto commands = menus.first()->menu()->actions();
    QCOMPARE(commands.size(), 2);
    QCOMPARE(commands.at(0)->text(), QStringLiteral("Beenden"));
    QCOMPARE(commands.at(1)->text(), QStringLiteral("Gewinn und Verluststufe"));
    for (const QAction* command : commands) {
        QVERIFY(command->shortcut().isEmpty());
    }
}

void MainWindowTest::tabCycleSkipsTheHiddenField()
{
    StartProgram();
    const std::vector<QWidget*> cycle{Form1->Button1, Form1->Button2, Form1->Button3, Form1->Button4, Form1->Edit1};
    for (QWidget* next : cycle) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), Form1->Button4);
}

void MainWindowTest::beforeTheFirstConfirmation()
{
    StartProgram("250");
    QCOMPARE(Texts(HistoryColumn()), QStringList(12, "--"));
    QCOMPARE(Texts(BetColumn()), QStringList(7, "--"));
    for (const TLabel* label : HistoryColumn()) {
        QCOMPARE(label->FontColor(), clWindowText);
    }
    QCOMPARE(Form1->Label36->Caption(), QStringLiteral("0")); // although the balance is 250
    QCOMPARE(Form1->Label30->Caption(), QStringLiteral("250"));

    // The initial "00", confirmed at once, is the number 0.
    QTest::keyClick(Form1->Edit1, Qt::Key_Return);
    QCOMPARE(Form1->Label37->Caption(), QStringLiteral("1"));
    QCOMPARE(Form1->Label2->Caption(), QStringLiteral("0"));
    QCOMPARE(Form1->Label2->FontColor(), clLime);
    QCOMPARE(Drawn(Form1->Label2), QColor(0, 255, 0));
    QCOMPARE(Form1->Label3->FontColor(), clBlack);
    QCOMPARE(Form1->Label36->Caption(), QStringLiteral("250"));
    QCOMPARE(Form1->Edit1->text(), QString());
}

void MainWindowTest::workedExample()
{
    StartProgram("100");
    struct Coup {
        QString number;
        QString stake, balance, win;
        QStringList bet; // empty: no bet
    };
    const std::vector<Coup> coups{
        {"5", "0", "100", "0", {}},
        {"17", "0", "100", "0", {}},
        {"23", "0", "100", "0", {}},
        {"0", "0", "100", "0", {}},
        {"32", "0", "100", "0", {}},
        {"11", "0", "100", "0", {}},
        {"8", "7", "93", "0", {"8", "11", "32", "0", "23", "17", "5"}},
        {"14", "7", "86", "0", {"14", "8", "11", "32", "0", "23", "17"}},
        {"17", "0", "122", "36", {}},
        {"9", "7", "115", "0", {"9", "17", "14", "8", "11", "32", "0"}},
        {"9", "0", "151", "36", {}},
        {"20", "0", "151", "0", {}},
    };
    QStringList history(12, "--");
    int notices = 0;
    for (std::size_t i = 0; i < coups.size(); ++i) {
        const Coup& coup = coups[i];
        const bool targetReached = coup.balance == QStringLiteral("151");
        if (targetReached) {
            WhenShownModally(Form5, [&] {
                ++notices;
                Form5->close(); // the player goes on playing
            });
        }
        Confirm(coup.number);
        history.prepend(coup.number);
        history.removeLast();
        QCOMPARE(Form1->Label37->Caption(), QString::number(i + 1));
        QCOMPARE(Form1->Label32->Caption(), coup.stake);
        QCOMPARE(Form1->Label36->Caption(), coup.balance);
        QCOMPARE(Form1->Label39->Caption(), coup.win);
        QCOMPARE(Texts(BetColumn()), coup.bet.isEmpty() ? QStringList(7, "--") : coup.bet);
        QCOMPARE(Texts(HistoryColumn()), history);
    }
    QCOMPARE(notices, 2); // coups 11 and 12 lie above the target level
    const std::array<TColor, 12> colours{
        clBlack, clRed, clRed, clBlack, clRed, clBlack, clBlack, clRed, clLime, clRed, clBlack, clRed};
    for (std::size_t k = 0; k < colours.size(); ++k) {
        QCOMPARE(HistoryColumn().at(k)->FontColor(), colours.at(k));
    }
    for (const TLabel* label : BetColumn()) {
        QCOMPARE(label->FontColor(), clWindowText);
    }
}

void MainWindowTest::numberTextAndColour_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QColor>("colour");
    const QList<int> red{1, 3, 5, 7, 9, 12, 14, 16, 18, 19, 21, 23, 25, 27, 30, 32, 34, 36};
    for (int n = 0; n <= 36; ++n) {
        const QColor colour = n == 0 ? QColor(0, 255, 0) : red.contains(n) ? QColor(255, 0, 0) : QColor(0, 0, 0);
        QTest::addRow("%d", n) << QString::number(n) << QString::number(n) << colour;
    }
    QTest::newRow("37 marks an empty slot") << "37"
                                            << "--" << QColor(0, 0, 0);
    QTest::newRow("40") << "40"
                        << "--" << QColor(0, 0, 0);
    QTest::newRow("-5") << "-5"
                        << "-5" << QColor(0, 0, 0);
    QTest::newRow("07") << "07"
                        << "7" << QColor(255, 0, 0);
    QTest::newRow("-0") << "-0"
                        << "0" << QColor(0, 255, 0);
    QTest::newRow("hexadecimal 0x20") << "0x20"
                                      << "32" << QColor(255, 0, 0);
}

void MainWindowTest::numberTextAndColour()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QColor, colour);
    StartProgram();
    Confirm(typed);
    QCOMPARE(Form1->Label2->Caption(), shown);
    QCOMPARE(Drawn(Form1->Label2), colour);
}

void MainWindowTest::betColumnShowsOnlyTableNumbers()
{
    StartProgram();
    for (const char* number : {"40", "-3", "0", "5", "6", "7", "8"}) {
        Confirm(QString::fromLatin1(number));
    }
    QCOMPARE(Texts(BetColumn()), (QStringList{"8", "7", "6", "5", "0", "-3", "--"}));
    QCOMPARE(Form1->Label32->Caption(), QStringLiteral("7"));
    Confirm("8"); // a hit: no new bet
    QCOMPARE(Texts(BetColumn()), QStringList(7, "--"));
}

void MainWindowTest::failedConversionOnlyCounts()
{
    StartProgram();
    for (const char* number : {"5", "17", "23", "0", "32", "11", "8"}) {
        Confirm(QString::fromLatin1(number));
    }
    const QStringList history = Texts(HistoryColumn());
    const QStringList bet = Texts(BetColumn());
    bool reported = false;
    WhenErrorBoxShown([&](QMessageBox* box) {
        reported = box->text() == QStringLiteral("'12a' ist kein gültiger Integerwert.");
        box->button(QMessageBox::Ok)->click();
    });
    QTest::mouseClick(Form1->Button2, Qt::LeftButton);
    Form1->Edit1->setText("12a");
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    QVERIFY(reported);
    QCOMPARE(Form1->Label37->Caption(), QStringLiteral("8"));
    QCOMPARE(GameState.CoupCount, 8);
    QCOMPARE(Texts(HistoryColumn()), history);
    QCOMPARE(Texts(BetColumn()), bet);
    QCOMPARE(Form1->Label36->Caption(), QStringLiteral("93"));
    QCOMPARE(Form1->Edit1->text(), QStringLiteral("12a"));
    QVERIFY(PumpUntil([] { return QApplication::focusWidget() == Form1->Edit1; }));

    // Pressing Enter on the emptied field fails the same way and counts again.
    WhenErrorBoxShown([](QMessageBox* box) { box->button(QMessageBox::Ok)->click(); });
    Form1->Edit1->clear();
    QTest::keyClick(Form1->Edit1, Qt::Key_Return);
    QCOMPARE(Form1->Label37->Caption(), QStringLiteral("9"));
}

void MainWindowTest::bothNoticesBeforeTheColumnsAreWritten()
{
    StartProgram();
    SetTargetAndLimit("-10", "-20"); // levels 90 and 120: a balance of 100 lies beyond both
    QStringList seen;
    const auto snapshot = [&](const char* notice) {
        seen << QStringLiteral("%1 %2 %3 %4 %5 %6")
                    .arg(QLatin1String(notice), Form1->Label37->Caption(), Form1->Label36->Caption(),
                        Form1->Label2->Caption(), Form1->Label17->Caption(), Form1->Edit1->text());
    };
    WhenShownModally(Form5, [&] {
        snapshot("target");
        WhenShownModally(Form6, [&] {
            snapshot("loss");
            Form6->close();
        });
        Form5->close();
    });
    Confirm("5");
    QCOMPARE(seen, (QStringList{"target 1 100 -- -- 5", "loss 1 100 -- -- 5"}));
    QCOMPARE(Form1->Label2->Caption(), QStringLiteral("5"));
    QCOMPARE(Form1->Edit1->text(), QString());
    QVERIFY(!Application->Terminated());
}

void MainWindowTest::notice_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("maxLoss");
    QTest::addColumn<bool>("beendenInTargetNotice");
    QTest::addColumn<bool>("beendenInLossNotice");
    QTest::newRow("target notice Beenden") << "-1"
                                           << "50" << true << false;
    QTest::newRow("loss notice Beenden") << "50"
                                         << "-1" << false << true;
    QTest::newRow("both, Beenden in the first") << "-10"
                                                << "-20" << true << false;
}

void MainWindowTest::notice()
{
    QFETCH(QString, target);
    QFETCH(QString, maxLoss);
    QFETCH(bool, beendenInTargetNotice);
    QFETCH(bool, beendenInLossNotice);
    StartProgram();
    SetTargetAndLimit(target, maxLoss);
    bool lossNoticeWaited = false;
    if (beendenInTargetNotice) {
        WhenShownModally(Form5, [] { QTest::mouseClick(Form5->Button1, Qt::LeftButton); });
    }
    if (beendenInLossNotice) {
        WhenShownModally(Form6, [&] {
            lossNoticeWaited = true;
            QTest::mouseClick(Form6->Button1, Qt::LeftButton);
        });
    }
    Confirm("5");
    // The program ends, but only after the confirmation has run to its end;
    // a loss notice due after "Beenden" in the target notice closes again at once.
    QVERIFY(Application->Terminated());
    QCOMPARE(lossNoticeWaited, beendenInLossNotice);
    QVERIFY(Form5->isHidden() && Form6->isHidden());
    QCOMPARE(Form1->Label2->Caption(), QStringLiteral("5"));
    QCOMPARE(Form1->Edit1->text(), QString());
    QVERIFY(Form1->isVisible());
}

void MainWindowTest::enterAfterAClickOnAButtonClicksItAgain()
{
    StartProgram();
    QTest::mouseClick(Form1->Button2, Qt::LeftButton);
    QVERIFY(Form1->TopMost());
    QTest::mouseClick(Form1->Button3, Qt::LeftButton);
    QVERIFY(!Form1->TopMost());
    QCOMPARE(QApplication::focusWidget(), Form1->Button3);
    QTest::mouseClick(Form1->Button2, Qt::LeftButton);
    QTest::mouseClick(Form1->Button2, Qt::LeftButton); // twice: nothing more happens
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(Form1->TopMost());
    QVERIFY(Form1->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(Form1->Label37->Caption(), QStringLiteral("--"));
}

void MainWindowTest::placeholderButton()
{
    StartProgram();
    for (int click = 0; click < 2; ++click) {
        QTest::mouseClick(Form1->Button4, Qt::LeftButton);
        QCOMPARE(Form1->Button4->Caption(), QStringLiteral("Leider noch ohne Funktion"));
    }
    QCOMPARE(Form1->Label37->Caption(), QStringLiteral("--"));
}

void MainWindowTest::resizingMovesNoControl()
{
    StartProgram();
    std::vector<std::pair<QWidget*, QRect>> designed;
    for (QWidget* control : Form1->ClientArea()->findChildren<QWidget*>()) {
        designed.emplace_back(control, control->geometry());
    }
    // Wider and higher, then narrower than the menu's text: the bar spans the window each time.
    for (const QSize size : {QSize(420, 600), QSize(120, 300), QSize(186, 401 + 19)}) {
        Form1->resize(size);
        QVERIFY(PumpUntil([&] { return Form1->size() == size; }));
        QCOMPARE(Form1->MainMenu1->geometry(), QRect(0, 0, size.width(), 19));
        QCOMPARE(Form1->ClientArea()->geometry(), QRect(0, 19, size.width(), size.height() - 19));
        for (const auto& [control, geometry] : designed) {
            QCOMPARE(control->geometry(), geometry);
        }
    }
}

QTEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
