// The keyboard in the menu bar and its menu, and where the focus goes when a window
// becomes active again: to the control that had it, with its text as it was.

#include "Application.h"
#include "ProgramFixture.h"
#include "Unit1.h"
#include "Unit3.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QTest>

#include <algorithm>

namespace {

// Where the window system delivers a key: to the open menu, else to the focused control.
QWidget* KeyReceiver()
{
    if (QWidget* popup = QApplication::activePopupWidget()) {
        return popup;
    }
    return QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : QApplication::activeWindow();
}

void Press(Qt::Key key)
{
    if (key == Qt::Key_Alt) {
        // Alt pressed and released alone, as the keyboard reports it.
        QTest::keyPress(KeyReceiver(), Qt::Key_Alt, Qt::AltModifier);
        QTest::keyRelease(KeyReceiver(), Qt::Key_Alt);
    } else {
        QTest::keyClick(KeyReceiver(), key);
    }
}

void Type(const QString& text)
{
    QTest::keyClicks(KeyReceiver(), text);
}

QMenu* DateiMenu()
{
    return Form1->Datei1->menu();
}

// Another program's window takes the activation and gives it back; false if either did not happen.
bool SwitchToAnotherProgramAndBack()
{
    QWidget other;
    other.setGeometry(600, 600, 120, 80);
    other.show();
    other.activateWindow();
    if (!PumpUntil([&] { return QApplication::activeWindow() == &other; })) {
        return false;
    }
    Form1->activateWindow();
    return PumpUntil([] { return QApplication::activeWindow() == Form1; });
}

} // namespace

class KeyboardTest : public QObject {
    Q_OBJECT

private slots:
    void init() { CreateProgram(); }
    void cleanup() { DestroyProgram(); }

    void menuBarFromTheKeyboard_data();
    void menuBarFromTheKeyboard();
    void modifiedF10LeavesTheFocus_data();
    void modifiedF10LeavesTheFocus();
    void commandChosenFromTheKeyboard_data();
    void commandChosenFromTheKeyboard();
    void focusNeverComesBackToTheMenuBar();
    void regainedFocusChangesNothingInTheField_data();
    void regainedFocusChangesNothingInTheField();
};

void KeyboardTest::menuBarFromTheKeyboard_data()
{
    QTest::addColumn<Qt::Key>("enter");
    QTest::addColumn<Qt::Key>("open");
    QTest::newRow("Alt, Return") << Qt::Key_Alt << Qt::Key_Return;
    QTest::newRow("Alt, Down") << Qt::Key_Alt << Qt::Key_Down;
    QTest::newRow("F10, Return") << Qt::Key_F10 << Qt::Key_Return;
    QTest::newRow("F10, Down") << Qt::Key_F10 << Qt::Key_Down;
}

void KeyboardTest::menuBarFromTheKeyboard()
{
    QFETCH(Qt::Key, enter);
    QFETCH(Qt::Key, open);
    StartProgram();
    QCOMPARE(Form1->Edit1->selectedText(), QStringLiteral("00"));

    // In the bar with "Datei" highlighted; Escape leaves it for the field, as it was.
    Press(enter);
    QCOMPARE(QApplication::focusWidget(), Form1->MainMenu1);
    QCOMPARE(Form1->MainMenu1->activeAction(), Form1->Datei1);
    QVERIFY(!DateiMenu()->isVisible());
    Press(Qt::Key_Escape);
    QCOMPARE(QApplication::focusWidget(), Form1->Edit1);
    QCOMPARE(Form1->MainMenu1->activeAction(), nullptr);
    QCOMPARE(Form1->Edit1->selectedText(), QStringLiteral("00"));
    QCOMPARE(Form1->Label37->Caption(), QStringLiteral("--"));

    // Return or Down opens "Datei" with its first command highlighted. (Closing the menu with
    // Escape needs a window system that leaves the activation with the window under a menu,
    // which the offscreen platform does not: the end-to-end case menu-keyboard shows it.)
    Press(enter);
    Press(open);
    QVERIFY(DateiMenu()->isVisible());
    QCOMPARE(DateiMenu()->activeAction(), Form1->Beenden1);
    QCOMPARE(Form1->Label37->Caption(), QStringLiteral("--"));
}

void KeyboardTest::modifiedF10LeavesTheFocus_data()
{
    QTest::addColumn<Qt::KeyboardModifier>("modifier");
    QTest::newRow("Ctrl+F10") << Qt::ControlModifier;
    QTest::newRow("Shift+F10") << Qt::ShiftModifier;
}

void KeyboardTest::modifiedF10LeavesTheFocus()
{
    QFETCH(Qt::KeyboardModifier, modifier);
    StartProgram();
    QTest::keyClick(KeyReceiver(), Qt::Key_F10, modifier);
    QCOMPARE(QApplication::focusWidget(), Form1->Edit1);
    QCOMPARE(Form1->MainMenu1->activeAction(), nullptr);
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    QCOMPARE(Form1->Edit1->selectedText(), QStringLiteral("00"));
    Type("7"); // still typed into the field
    QCOMPARE(Form1->Edit1->text(), QStringLiteral("7"));
}

void KeyboardTest::commandChosenFromTheKeyboard_data()
{
    QTest::addColumn<int>("downs"); // presses of Down after the one that opens the menu
    QTest::addColumn<QString>("caption"); // of the window the command opens
    QTest::newRow("Beenden") << 0 << "Beenden?";
    QTest::newRow("Gewinn und Verluststufe") << 1 << "Gewinn + Verlust";
}

void KeyboardTest::commandChosenFromTheKeyboard()
{
    QFETCH(int, downs);
    QFETCH(QString, caption);
    const auto& forms = Application->Forms();
    TForm* form = *std::ranges::find(forms, caption, &QWidget::windowTitle);
    StartProgram();
    Type("1");

    bool opened = false;
    WhenShownModally(form, [&] {
        opened = true;
        QCOMPARE(Form1->MainMenu1->activeAction(), nullptr);
        form->close();
    });
    Press(Qt::Key_Alt);
    Press(Qt::Key_Down);
    QVERIFY(PumpUntil([] { return DateiMenu()->isVisible(); }));
    for (int i = 0; i < downs; ++i) {
        Press(Qt::Key_Down);
    }
    Press(Qt::Key_Return);
    QVERIFY(PumpUntil([&] { return opened && Application->ModalDepth() == 0; }));
    QVERIFY(!Application->Terminated());

    // Back in the entry field, where typing goes on.
    QVERIFY(PumpUntil([] { return QApplication::activeWindow() == Form1; }));
    QCOMPARE(QApplication::focusWidget(), Form1->Edit1);
    Type("2");
    QCOMPARE(Form1->Edit1->text(), QStringLiteral("12"));
}

void KeyboardTest::focusNeverComesBackToTheMenuBar()
{
    StartProgram();
    QTest::mouseClick(Form1->Button4, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), Form1->Button4);

    // The bar has the focus when the window is left: it comes back to the button.
    Press(Qt::Key_Alt);
    QCOMPARE(QApplication::focusWidget(), Form1->MainMenu1);
    QVERIFY(SwitchToAnotherProgramAndBack());
    QCOMPARE(QApplication::focusWidget(), Form1->Button4);

    // The bar has the focus when a command opens a window: after it, the focus is on the button.
    Press(Qt::Key_Alt);
    QCOMPARE(QApplication::focusWidget(), Form1->MainMenu1);
    WhenShownModally(Form3, [] { Form3->close(); });
    Form1->GewinnundVerluststufe1->trigger();
    QVERIFY(PumpUntil([] { return QApplication::activeWindow() == Form1; }));
    QCOMPARE(QApplication::focusWidget(), Form1->Button4);
    Form1->Button4->SetCaption("Falscheingabe");
    Press(Qt::Key_Return); // Enter clicks the focused button
    QCOMPARE(Form1->Button4->Caption(), QStringLiteral("Leider noch ohne Funktion"));
}

void KeyboardTest::regainedFocusChangesNothingInTheField_data()
{
    QTest::addColumn<QString>("away");
    QTest::newRow("the error box") << "error box";
    QTest::newRow("another program") << "program";
    QTest::newRow("a dialog") << "dialog";
    QTest::newRow("the menu bar") << "menu bar";
}

void KeyboardTest::regainedFocusChangesNothingInTheField()
{
    QFETCH(QString, away);
    StartProgram();
    Type("12a"); // replaces the selected "00"; the cursor stands after "12a"
    QCOMPARE(Form1->Edit1->text(), QStringLiteral("12a"));

    if (away == QLatin1String("error box")) {
        WhenErrorBoxShown([](QMessageBox* box) { box->button(QMessageBox::Ok)->click(); });
        Press(Qt::Key_Return);
        QCOMPARE(Form1->Label37->Caption(), QStringLiteral("1"));
    } else if (away == QLatin1String("program")) {
        QVERIFY(SwitchToAnotherProgramAndBack());
    } else if (away == QLatin1String("dialog")) {
        WhenShownModally(Form3, [] { Form3->close(); });
        Form1->GewinnundVerluststufe1->trigger();
    } else {
        Press(Qt::Key_Alt);
        Press(Qt::Key_Escape);
    }
    QVERIFY(PumpUntil([] { return QApplication::activeWindow() == Form1; }));
    QCOMPARE(QApplication::focusWidget(), Form1->Edit1);
    QVERIFY(!Form1->Edit1->hasSelectedText());
    QCOMPARE(Form1->Edit1->cursorPosition(), 3);
    Type("3");
    QCOMPARE(Form1->Edit1->text(), QStringLiteral("12a3"));
    QVERIFY(SwitchToAnotherProgramAndBack());
    Type("4");
    QCOMPARE(Form1->Edit1->text(), QStringLiteral("12a34"));
}

QTEST_MAIN(KeyboardTest)
#include "tst_keyboard.moc"
