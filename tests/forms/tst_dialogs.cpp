// The five dialog windows: layout, their buttons' steps, failures, what they keep
// between openings, and the close box changing nothing.

#include "Application.h"
#include "Fonts.h"
#include "ProgramFixture.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"

#include <QAbstractButton>
#include <QTest>
#include <QTimer>

#include <cstring>
#include <vector>

namespace {

void OpenTargetAndLimit(const std::function<void()>& action)
{
    WhenShownModally(Form3, action);
    Form1->GewinnundVerluststufe1->trigger();
}

// Confirms the error box and reports the message it showed.
void ExpectErrorBox(QString& message)
{
    WhenErrorBoxShown([&message](QMessageBox* box) {
        message = box->text();
        box->button(QMessageBox::Ok)->click();
    });
}

} // namespace

class DialogsTest : public QObject {
    Q_OBJECT

private slots:
    void init() { CreateProgram(); }
    void cleanup() { DestroyProgram(); }

    void layout();
    void startingBalance_data();
    void startingBalance();
    void startingBalanceRejected();
    void targetAndLimitSecondFieldRejected();
    void fieldsKeepWhatWasTyped();
    void closeBoxChangesNothing();
    void quitConfirmation();
    void quitConfirmationRemembersItsFocus();
    void targetAndLimitTakeEffectAtTheNextConfirmation_data();
    void targetAndLimitTakeEffectAtTheNextConfirmation();
};

void DialogsTest::layout()
{
    struct Frame {
        TForm* form;
        QString caption;
        QRect outer;
        bool minimiseMaximise;
        QList<QWidget*> tabOrder;
    };
    const std::vector<Frame> frames{
        {Form2, "Anfangssaldo", {460, 313, 233, 128}, true, {Form2->Edit1, Form2->Button1}},
        {Form3, "Gewinn + Verlust", {531, 215, 192, 149}, false, {Form3->Edit1, Form3->Button1, Form3->Edit2}},
        {Form4, "Beenden?", {687, 194, 169, 121}, true, {Form4->Button1, Form4->Button2}},
        {Form5, "Gewinnziel", {192, 114, 227, 143}, false, {Form5->Button1}},
        {Form6, "Verlust", {425, 113, 233, 144}, false, {Form6->Button1}},
    };
    for (const auto& [form, caption, outer, minimiseMaximise, tabOrder] : frames) {
        QCOMPARE(form->windowTitle(), caption);
        QCOMPARE(form->Design().Left, outer.left());
        QCOMPARE(form->Design().Top, outer.top());
        QCOMPARE(form->size(), QSize(outer.width() - 8, outer.height() - 27));
        QCOMPARE(form->windowFlags().testFlag(Qt::WindowMinimizeButtonHint), minimiseMaximise);
        QCOMPARE(form->windowFlags().testFlag(Qt::WindowMaximizeButtonHint), minimiseMaximise);
        QVERIFY(form->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QCOMPARE(form->TabCycle(), tabOrder);
        QCOMPARE(form->DefaultButton(), nullptr);
        QCOMPARE(form->parentWidget(), Form1); // owned by the main window: no task-list entry of its own
    }

    struct Control {
        QWidget* control;
        QRect geometry;
        QString text;
    };
    const std::vector<Control> fixed{
        {Form2->Edit1, {48, 24, 121, 21}, "100"},
        {Form2->Button1, {72, 56, 75, 25}, "OK"},
        {Form3->Edit1, {96, 8, 33, 21}, "50"},
        {Form3->Edit2, {96, 32, 33, 21}, "50"},
        {Form3->Button1, {40, 72, 97, 33}, "OK"},
        {Form4->Button1, {40, 24, 81, 25}, "Beenden"},
        {Form4->Button2, {40, 56, 81, 25}, "Weiterspielen"},
        {Form5->Button1, {64, 56, 75, 25}, "Beenden"},
        {Form6->Button1, {72, 64, 75, 25}, "Beenden"},
    };
    for (const auto& [control, geometry, text] : fixed) {
        QCOMPARE(control->geometry(), geometry);
        if (const auto* button = qobject_cast<QAbstractButton*>(control)) {
            QCOMPARE(button->text(), text);
        } else {
            QCOMPARE(qobject_cast<QLineEdit*>(control)->text(), text);
        }
    }

    struct Label {
        TLabel* label;
        QRect designed;
        QString text;
        int pixelSize; // the designed character height
        bool bold;
    };
    const std::vector<Label> labels{
        {Form2->Label1, {8, 8, 206, 13}, "Bitte geben Sie hier Ihren Anfangssaldo ein:", 11, false},
        {Form3->Label1, {8, 16, 78, 13}, "Gewinnvorgabe:", 11, false},
        {Form3->Label2, {136, 16, 34, 13}, "Stücke", 11, false},
        {Form3->Label3, {8, 40, 85, 13}, "Maximaler Verlust:", 11, false},
        {Form3->Label4, {136, 40, 34, 13}, "Stücke", 11, false},
        {Form4->Label1, {40, 8, 90, 13}, "Wirklich Beenden?", 11, false},
        {Form5->Label2, {24, 8, 167, 16}, "Herzlichen Glückwunsch", 13, true},
        {Form5->Label1, {16, 32, 191, 16}, "Das Gewinnziel ist erreicht! ", 13, true},
        {Form6->Label2, {40, 8, 136, 16}, "Leider Pech gehabt", 13, true},
        {Form6->Label1, {32, 24, 158, 16}, "Die Verlustbegrenzung", 13, true},
        {Form6->Label3, {72, 40, 77, 16}, "ist erreicht!", 13, true},
    };
    for (const auto& [label, designed, text, pixelSize, bold] : labels) {
        QCOMPARE(label->Caption(), text);
        QCOMPARE(label->pos(), designed.topLeft());
        QVERIFY2(qAbs(label->width() - designed.width()) <= 12, qPrintable(text));
        QVERIFY2(label->geometry().right() < label->window()->width(), qPrintable(text)); // inside its window
        QCOMPARE(label->font().pixelSize(), ProgramFont(pixelSize, bold).pixelSize());
        QCOMPARE(label->font().bold(), bold);
    }
}

void DialogsTest::startingBalance_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("balance");
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("negative") << "-250" << -250;
    QTest::newRow("leading zeros") << "0100" << 100;
    QTest::newRow("plus sign") << "+5" << 5;
    QTest::newRow("blanks before") << "  42" << 42;
    QTest::newRow("hexadecimal") << "$FF" << 255;
}

void DialogsTest::startingBalance()
{
    QFETCH(QString, typed);
    QFETCH(int, balance);
    StartProgram(typed);
    QCOMPARE(Form1->Label30->Caption(), typed); // as typed, not as converted
    QCOMPARE(GameState.StartBalance, balance);
    QCOMPARE(GameState.Balance, balance);
    Confirm("3");
    QCOMPARE(Form1->Label36->Caption(), QString::number(balance));
}

void DialogsTest::startingBalanceRejected()
{
    QString message;
    bool stayedOpen = false;
    WhenShownModally(Form2, [&] {
        ExpectErrorBox(message);
        Form2->Edit1->setText("abc");
        QTest::mouseClick(Form2->Button1, Qt::LeftButton);
        stayedOpen = Form2->IsShownModally();
        QCOMPARE(Form1->Label30->Caption(), QStringLiteral("abc"));
        QCOMPARE(GameState.StartBalance, 0);
        Form2->Edit1->setText("80");
        QTest::mouseClick(Form2->Button1, Qt::LeftButton);
    });
    Form1->Show();
    Form1->activateWindow();
    QVERIFY(PumpUntil([&] { return stayedOpen && Form2->isHidden(); }));
    QCOMPARE(message, QStringLiteral("'abc' ist kein gültiger Integerwert."));
    QCOMPARE(Form1->Label30->Caption(), QStringLiteral("80"));
    QCOMPARE(GameState.Balance, 80);

    // Closed by its close box after a rejected OK: the label keeps the rejected text.
    DestroyProgram();
    CreateProgram();
    bool closed = false;
    WhenShownModally(Form2, [&] {
        ExpectErrorBox(message);
        Form2->Edit1->setText("1e3");
        QTest::mouseClick(Form2->Button1, Qt::LeftButton);
        Form2->close();
        closed = true;
    });
    Form1->Show();
    Form1->activateWindow();
    QVERIFY(PumpUntil([&] { return closed && Form2->isHidden(); }));
    QCOMPARE(Form1->Label30->Caption(), QStringLiteral("1e3"));
    QCOMPARE(GameState.StartBalance, 0);
    QCOMPARE(GameState.Balance, 0);
}

void DialogsTest::targetAndLimitSecondFieldRejected()
{
    StartProgram();
    QString message;
    bool stayedOpen = false;
    OpenTargetAndLimit([&] {
        ExpectErrorBox(message);
        Form3->Edit1->setText("70");
        Form3->Edit2->clear();
        QTest::mouseClick(Form3->Button1, Qt::LeftButton);
        stayedOpen = Form3->IsShownModally();
        Form3->close(); // the close box keeps the mixed state
    });
    QVERIFY(stayedOpen);
    QCOMPARE(message, QStringLiteral("'' ist kein gültiger Integerwert."));
    QCOMPARE(GameState.ProfitTarget, 70);
    QCOMPARE(GameState.MaxLoss, 50);

    // A rejected first field sets nothing.
    OpenTargetAndLimit([&] {
        ExpectErrorBox(message);
        Form3->Edit1->setText("7,5");
        Form3->Edit2->setText("9");
        QTest::mouseClick(Form3->Button1, Qt::LeftButton);
        Form3->close();
    });
    QCOMPARE(message, QStringLiteral("'7,5' ist kein gültiger Integerwert."));
    QCOMPARE(GameState.ProfitTarget, 70);
    QCOMPARE(GameState.MaxLoss, 50);
}

void DialogsTest::fieldsKeepWhatWasTyped()
{
    StartProgram();
    OpenTargetAndLimit([] {
        QTest::keyClicks(Form3->Edit1, "7");
        QTest::keyClick(Form3->Edit1, Qt::Key_Tab); // to OK
        QTest::keyClick(Form3->Button1, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Form3->Edit2);
        QCOMPARE(Form3->Edit2->selectedText(), QStringLiteral("50"));
        QTest::keyClicks(Form3->Edit2, "x8");
        Form3->close();
    });
    QString firstField;
    QString secondField;
    OpenTargetAndLimit([&] {
        firstField = Form3->Edit1->text();
        secondField = Form3->Edit2->text();
        Form3->close();
    });
    QCOMPARE(firstField, QStringLiteral("7"));
    QCOMPARE(secondField, QStringLiteral("x8"));
    QCOMPARE(GameState.ProfitTarget, 50); // the values in force stay
    QCOMPARE(GameState.MaxLoss, 50);
}

void DialogsTest::closeBoxChangesNothing()
{
    StartProgram();
    Confirm("5");
    const TGameState before = GameState;
    const QString balanceShown = Form1->Label36->Caption();
    for (TForm* form : std::vector<TForm*>{Form3, Form4, Form5, Form6}) {
        bool opened = false;
        WhenShownModally(form, [&] {
            opened = true;
            form->close();
        });
        form->ShowModal();
        QVERIFY(opened);
        QVERIFY(form->isHidden());
        QVERIFY(!Application->Terminated());
        QCOMPARE(std::memcmp(&GameState, &before, sizeof before), 0);
        QCOMPARE(Form1->Label36->Caption(), balanceShown);
    }
}

void DialogsTest::quitConfirmation()
{
    StartProgram();
    WhenShownModally(Form4, [] { QTest::mouseClick(Form4->Button2, Qt::LeftButton); });
    Form1->Beenden1->trigger();
    QVERIFY(!Application->Terminated());
    QVERIFY(Form4->isHidden());

    WhenShownModally(Form4, [] { QTest::keyClick(Form4->Button1, Qt::Key_Space); });
    Form1->Beenden1->trigger();
    QVERIFY(Application->Terminated());
    QVERIFY(Form4->isHidden());
}

void DialogsTest::quitConfirmationRemembersItsFocus()
{
    StartProgram();
    QWidget* firstFocus = nullptr;
    WhenShownModally(Form4, [&] {
        firstFocus = QApplication::focusWidget();
        QTest::keyClick(Form4->Button1, Qt::Key_Tab);
        QTest::keyClick(Form4->Button2, Qt::Key_Return); // Weiterspielen
    });
    Form1->Beenden1->trigger();
    QCOMPARE(firstFocus, Form4->Button1);
    QVERIFY(!Application->Terminated());

    QWidget* secondFocus = nullptr;
    WhenShownModally(Form4, [&] {
        secondFocus = QApplication::focusWidget();
        QTest::keyClick(secondFocus, Qt::Key_Return);
    });
    Form1->Beenden1->trigger();
    QCOMPARE(secondFocus, Form4->Button2); // Enter now continues the game
    QVERIFY(!Application->Terminated());
}

void DialogsTest::targetAndLimitTakeEffectAtTheNextConfirmation_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("maxLoss");
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<int>("targetNotices");
    QTest::addColumn<int>("lossNotices");
    const QStringList sevenAndHit{"1", "2", "3", "4", "5", "6", "7", "1"}; // balances 100×6, 93, 129
    QTest::newRow("target 0: above the start") << "0"
                                               << "50" << sevenAndHit << 1 << 0;
    QTest::newRow("max loss 0: below the start") << "50"
                                                 << "0" << sevenAndHit << 0 << 1;
    QTest::newRow("negative target: every coup at the start") << "-1"
                                                              << "50" << QStringList{"1", "2"} << 2 << 0;
    QTest::newRow("negative max loss: every coup at the start") << "50"
                                                                << "-1" << QStringList{"1", "2"} << 0 << 2;
    QTest::newRow("equal to a level: no notice") << "29"
                                                 << "7" << sevenAndHit << 0 << 0;
}

void DialogsTest::targetAndLimitTakeEffectAtTheNextConfirmation()
{
    QFETCH(QString, target);
    QFETCH(QString, maxLoss);
    QFETCH(QStringList, numbers);
    QFETCH(int, targetNotices);
    QFETCH(int, lossNotices);
    StartProgram();
    OpenTargetAndLimit([=] {
        Form3->Edit1->setText(target);
        Form3->Edit2->setText(maxLoss);
        QTest::mouseClick(Form3->Button1, Qt::LeftButton);
    });
    QVERIFY(Form3->isHidden());
    // The player closes every notice by its close box and goes on.
    int targetSeen = 0;
    int lossSeen = 0;
    QTimer closer;
    connect(&closer, &QTimer::timeout, [&] {
        for (auto [notice, seen] :
            {std::pair{static_cast<TForm*>(Form5), &targetSeen}, std::pair{static_cast<TForm*>(Form6), &lossSeen}}) {
            if (notice->IsShownModally() && QApplication::activeWindow() == notice) {
                ++*seen;
                notice->close();
            }
        }
    });
    closer.start(1);
    for (const QString& number : numbers) {
        Confirm(number);
    }
    QCOMPARE(targetSeen, targetNotices);
    QCOMPARE(lossSeen, lossNotices);
}

QTEST_MAIN(DialogsTest)
#include "tst_dialogs.moc"
