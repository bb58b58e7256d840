// The classic window behaviour the toolkit layer gives every window: start-up and
// activation, modal showing, closing and quitting, the failure report, keyboard and
// focus rules, and the main window's place above other windows.

#include "Application.h"
#include "ApplicationTitle.h"
#include "Dispatch.h"
#include "Exceptions.h"
#include "Fonts.h"
#include "ProgramFixture.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QGlyphRun>
#include <QMenu>
#include <QTest>
#include <QTextLayout>
#include <QWindow>

#include <QTimer>

#include <memory>

namespace {

// A window with a handler that has a step after its close request.
class TProbeForm : public TForm {
public:
    TProbeForm()
        : TForm({.Caption = "Probe", .Left = 40, .Top = 40, .Width = 200, .Height = 100})
    {
    }

    TEdit* Edit1 = new TEdit(this, {.Left = 8, .Top = 8, .Width = 80, .Height = 21, .Text = "abc", .TabOrder = 0});
    TButton* Button1 = new TButton(this,
        {.Left = 8,
            .Top = 40,
            .Width = 75,
            .Height = 25,
            .Caption = "Schließen",
            .TabOrder = 1,
            .OnClick = Handler(this, &TProbeForm::Button1Click)});

    void Button1Click(TObject* /*Sender*/)
    {
        Close();
        VisibleAfterClose = isVisible();
    }

    bool VisibleAfterClose = false;
};

bool MainWindowAbove()
{
    return Form1->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
}

} // namespace

class ToolkitTest : public QObject {
    Q_OBJECT

private slots:
    void init() { CreateProgram(); }
    void cleanup() { DestroyProgram(); }

    void applicationTitle_data();
    void applicationTitle();
    void startUpAsksForTheStartingBalanceOnce();
    void startingBalanceWindowClosedByItsCloseBox();
    void modalWindowBlocksTheOthersAndGivesTheFocusBack();
    void showingAShownWindowModallyFails();
    void closeRequestTakesEffectAfterTheHandler();
    void quitRequestEndsOpenModalWindows();
    void sessionEndIsTheQuitRequest_data();
    void sessionEndIsTheQuitRequest();
    void failureReport_data();
    void failureReport();
    void failureInsideAModalWindowKeepsItOpen();
    void enterClicksTheFocusedOrDefaultButton();
    void escapeAndModifiedEnterDoNothing();
    void entryFieldSelectsItsTextExceptOnClick();
    void topMostIsSuspendedWhileAModalWindowIsOpen();
    void screenReadersSeeNamedWindowsAndControls();
    void qtsOwnTextsAreGerman();
    void charactersTheEmbeddedFaceLacksComeFromSystemFonts();
};

void ToolkitTest::applicationTitle_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("upper case, two dots") << "C:/Spiele/ROULETTE.TRACKER.EXE"
                                          << "Roulette";
    QTest::newRow("mixed case") << "/usr/bin/spielHilfe.exe"
                                << "spielhilfe";
    QTest::newRow("the program file") << "/usr/local/bin/kolvarin"
                                      << "kolvarin";
    QTest::newRow("capital first kept") << "/opt/Kolvarin"
                                        << "Kolvarin";
    QTest::newRow("no folder") << "ABC.x"
                               << "Abc";
    QTest::newRow("umlaut") << "/x/ÜBERSICHT"
                            << "Übersicht";
    QTest::newRow("dot in the folder") << "/home/a.b/PROG"
                                       << "Prog";
    QTest::newRow("hidden file") << "/tmp/.kolvarin"
                                 << "";
    QTest::newRow("one character") << "/tmp/K"
                                   << "K";
}

void ToolkitTest::applicationTitle()
{
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(TitleFromFileName(path), title);
}

void ToolkitTest::startUpAsksForTheStartingBalanceOnce()
{
    int form2Openings = 0;
    bool checkedInside = false;
    WhenShownModally(Form2, [&] {
        ++form2Openings;
        // The activation sequence has reset the game and read the target-and-limit fields.
        QCOMPARE(GameState.History[0], NoNumber);
        QCOMPARE(GameState.History[50], NoNumber);
        QCOMPARE(GameState.ProfitTarget, 50);
        QCOMPARE(GameState.MaxLoss, 50);
        QVERIFY(Form1->isVisible());
        QCOMPARE(QApplication::focusWidget(), Form2->Edit1);
        QCOMPARE(Form2->Edit1->selectedText(), QStringLiteral("100"));
        // The main window takes no input meanwhile.
        ClickAsPlayer(Form1->Button4);
        QCOMPARE(Form1->Button4->Caption(), QStringLiteral("Falscheingabe"));
        checkedInside = true;
        QTest::keyClicks(Form2->Edit1, "0100");
        QTest::mouseClick(Form2->Button1, Qt::LeftButton);
    });
    Form1->Show();
    Form1->activateWindow();
    QVERIFY(PumpUntil([&] { return checkedInside && Form2->isHidden() && Form1->Edit1->hasFocus(); }));
    QCOMPARE(Form1->Edit1->selectedText(), QStringLiteral("00"));
    QCOMPARE(Form1->Label30->Caption(), QStringLiteral("0100"));
    QCOMPARE(GameState.StartBalance, 100);
    QCOMPARE(GameState.Balance, 100);

    // Later activations do not run the sequence again: after a modal window,
    // an error box, or the focus leaving the program and coming back.
    Form1->Edit1->setText("13");
    QTest::keyClick(Form1->Edit1, Qt::Key_Return);
    WhenShownModally(Form4, [] { QTest::mouseClick(Form4->Button2, Qt::LeftButton); });
    Form1->Beenden1->trigger();
    WhenErrorBoxShown([](QMessageBox* box) { box->button(QMessageBox::Ok)->click(); });
    QTest::keyClick(Form1->Edit1, Qt::Key_Return);
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(PumpUntil([&] { return QApplication::activeWindow() == &other; }));
    Form1->activateWindow();
    QVERIFY(PumpUntil([] { return QApplication::activeWindow() == Form1; }));
    QCoreApplication::processEvents();
    QCOMPARE(form2Openings, 1);
    QCOMPARE(GameState.History[1], 13);
    QCOMPARE(GameState.CoupCount, 2);
}

void ToolkitTest::startingBalanceWindowClosedByItsCloseBox()
{
    bool closed = false;
    WhenShownModally(Form2, [&] {
        Form2->Edit1->setText("500");
        Form2->close(); // the title bar's close box
        closed = true;
    });
    Form1->Show();
    Form1->activateWindow();
    QVERIFY(PumpUntil([&] { return closed && Form2->isHidden() && Form1->Edit1->hasFocus(); }));
    QCOMPARE(GameState.StartBalance, 0);
    QCOMPARE(Form1->Label30->Caption(), QStringLiteral("0"));
    QCOMPARE(GameState.ProfitTarget, 50);
    QCOMPARE(GameState.MaxLoss, 50);
}

void ToolkitTest::modalWindowBlocksTheOthersAndGivesTheFocusBack()
{
    StartProgram();
    Form1->Button3->setFocus(Qt::TabFocusReason);
    bool checkedInside = false;
    WhenShownModally(Form3, [&] {
        QCOMPARE(QApplication::activeWindow(), Form3);
        QCOMPARE(QApplication::focusWidget(), Form3->Edit1);
        ClickAsPlayer(Form1->Button4);
        QCOMPARE(Form1->Button4->Caption(), QStringLiteral("Falscheingabe"));
        checkedInside = true;
        Form3->close();
    });
    Form1->GewinnundVerluststufe1->trigger();
    QVERIFY(checkedInside);
    QVERIFY(Form3->isHidden());
    QVERIFY(PumpUntil([] { return QApplication::activeWindow() == Form1; }));
    QCOMPARE(QApplication::focusWidget(), Form1->Button3);
}

void ToolkitTest::showingAShownWindowModallyFails()
{
    StartProgram();
    QString message;
    WhenShownModally(Form3, [&] {
        WhenErrorBoxShown([&](QMessageBox* box) {
            message = box->text();
            box->button(QMessageBox::Ok)->click();
        });
        Dispatch([] { Form3->ShowModal(); });
        QVERIFY(Form3->IsShownModally());
        Form3->close();
    });
    Form1->GewinnundVerluststufe1->trigger();
    QCOMPARE(message, QStringLiteral("Aus einem sichtbaren Fenster kann kein modales gemacht werden."));
}

void ToolkitTest::closeRequestTakesEffectAfterTheHandler()
{
    TProbeForm* probe = nullptr;
    Application->CreateForm(probe);
    StartProgram();
    WhenShownModally(probe, [probe] { QTest::mouseClick(probe->Button1, Qt::LeftButton); });
    probe->ShowModal();
    QVERIFY(probe->VisibleAfterClose); // the handler's step after Close still saw the window
    QVERIFY(probe->isHidden());
    QVERIFY(PumpUntil([] { return QApplication::activeWindow() == Form1; }));
    QCOMPARE(QApplication::focusWidget(), Form1->Edit1);
}

void ToolkitTest::quitRequestEndsOpenModalWindows()
{
    StartProgram();
    WhenShownModally(Form3, [] { Application->Terminate(); });
    Form1->GewinnundVerluststufe1->trigger();
    QVERIFY(Application->Terminated());
    QVERIFY(Form3->isHidden());
    QVERIFY(Form1->isVisible()); // the quit request does not hide the main window

    // A modal window opened after the quit request closes again at once.
    Form4->ShowModal();
    QVERIFY(Form4->isHidden());
    QCOMPARE(Application->ModalDepth(), 0);
}

void ToolkitTest::sessionEndIsTheQuitRequest_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("path");
    const char* windows[] = {"main window alone", "Anfangssaldo", "Gewinn + Verlust", "Beenden?", "Gewinnziel",
        "Verlust", "Gewinnziel, then Verlust", "error box"};
    // The X session manager's end of session arrives as a Quit event sent to the
    // application; QCoreApplication::quit goes through the platform's termination.
    const char* paths[] = {"session manager", "QCoreApplication::quit", "posted Quit"};
    for (const char* window : windows) {
        for (const char* path : paths) {
            QTest::addRow("%s, %s", window, path) << QString::fromUtf8(window) << QString::fromUtf8(path);
        }
    }
}

void ToolkitTest::sessionEndIsTheQuitRequest()
{
    QFETCH(QString, window);
    QFETCH(QString, path);
    bool delivered = false;
    // A quit that is not taken up leaves the program running: end it a while after
    // the end of the session, however long the windows took to open before it.
    bool abandoned = false;
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, [&abandoned] {
        abandoned = true;
        Application->Terminate();
    });
    const auto endSession = [&delivered, &guard, path] {
        delivered = true;
        guard.start(5000);
        if (path == QLatin1String("session manager")) {
            QEvent quit(QEvent::Quit);
            QCoreApplication::sendEvent(qApp, &quit);
        } else if (path == QLatin1String("QCoreApplication::quit")) {
            QCoreApplication::quit();
        } else {
            QCoreApplication::postEvent(qApp, new QEvent(QEvent::Quit));
        }
    };
    // Start-up reads the limits: with these the first coup opens the notice.
    const bool target = window.startsWith(QLatin1String("Gewinnziel"));
    const bool loss = window == QLatin1String("Verlust") || window == QLatin1String("Gewinnziel, then Verlust");
    Form3->Edit1->setText(target ? "-1" : "50");
    Form3->Edit2->setText(loss ? "-1" : "50");

    if (window == QLatin1String("Anfangssaldo")) {
        WhenShownModally(Form2, endSession);
    } else {
        // The game is awaited only once the starting balance is confirmed: before its
        // window opens, the main window may already hold the focus.
        const auto play = [&] {
            if (window == QLatin1String("main window alone")) {
                endSession();
            } else if (window == QLatin1String("error box")) {
                WhenErrorBoxShown([&](QMessageBox* /*box*/) { endSession(); });
                Confirm("x");
            } else if (window == QLatin1String("Gewinn + Verlust")) {
                WhenShownModally(Form3, endSession);
                Form1->GewinnundVerluststufe1->trigger();
            } else if (window == QLatin1String("Beenden?")) {
                WhenShownModally(Form4, endSession);
                Form1->Beenden1->trigger();
            } else {
                WhenShownModally(target ? static_cast<TForm*>(Form5) : Form6, endSession);
                Confirm("5");
            }
        };
        WhenShownModally(Form2, [play] {
            QTest::mouseClick(Form2->Button1, Qt::LeftButton);
            WhenPlaying(play);
        });
    }
    const int status = Application->Run();
    QVERIFY(delivered);
    QVERIFY2(!abandoned, "the program went on after the end of the session");
    QCOMPARE(status, 0);
    QVERIFY(Application->Terminated());
    QCOMPARE(Application->ModalDepth(), 0);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    for (const TForm* form : Application->Forms()) {
        QCOMPARE(form->isVisible(), form == Form1);
    }
    if (target || loss) {
        QCOMPARE(Form1->Edit1->text(), QString()); // the confirmation ran to its end
        QCOMPARE(Form1->Label2->Caption(), QStringLiteral("5"));
    }
}

void ToolkitTest::failureReport_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "Fehler"
                            << "Fehler.";
    QTest::newRow("digit") << "Wert 7"
                           << "Wert 7.";
    QTest::newRow("period") << "Fehler."
                            << "Fehler.";
    QTest::newRow("exclamation") << "Fehler!"
                                 << "Fehler!";
    QTest::newRow("parenthesis") << "(Fehler)"
                                 << "(Fehler)";
    QTest::newRow("hyphen, below the period") << "Fehler -"
                                              << "Fehler -";
    QTest::newRow("slash, above the period") << "a/"
                                             << "a/.";
    QTest::newRow("umlaut") << "Größe ä"
                            << "Größe ä.";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("markup shown as typed") << "'<b>12a</b>' ist kein gültiger Integerwert"
                                           << "'<b>12a</b>' ist kein gültiger Integerwert.";
}

void ToolkitTest::failureReport()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    StartProgram();
    bool checkedInside = false;
    WhenErrorBoxShown([&](QMessageBox* box) {
        QCOMPARE(box->windowTitle(), TitleFromFileName(QCoreApplication::applicationFilePath()));
        QCOMPARE(box->text(), shown);
        QCOMPARE(box->textFormat(), Qt::PlainText);
        QCOMPARE(box->icon(), QMessageBox::Critical);
        QCOMPARE(box->buttons().size(), 1);
        ClickAsPlayer(Form1->Button4); // no window takes input meanwhile
        QCOMPARE(Form1->Button4->Caption(), QStringLiteral("Falscheingabe"));
        checkedInside = true;
        box->button(QMessageBox::Ok)->click();
    });
    bool stepAfterFailureRan = false;
    Dispatch([&] {
        throw Exception(message);
        stepAfterFailureRan = true; // NOLINT: the step the failure skips
    });
    QVERIFY(checkedInside);
    QVERIFY(!stepAfterFailureRan);
    QVERIFY(PumpUntil([] { return QApplication::activeWindow() == Form1; }));
    QCOMPARE(QApplication::focusWidget(), Form1->Edit1);
}

void ToolkitTest::failureInsideAModalWindowKeepsItOpen()
{
    StartProgram();
    bool stayedOpen = false;
    WhenShownModally(Form3, [&] {
        WhenErrorBoxShown([&](QMessageBox* box) {
            QCOMPARE(box->text(), QStringLiteral("'x' ist kein gültiger Integerwert."));
            box->button(QMessageBox::Ok)->click();
        });
        Form3->Edit1->setText("x");
        QTest::mouseClick(Form3->Button1, Qt::LeftButton);
        stayedOpen = Form3->IsShownModally();
        QCOMPARE(QApplication::activeWindow(), Form3);
        QCOMPARE(QApplication::focusWidget(), Form3->Button1);
        Form3->Edit1->setText("60");
        QTest::mouseClick(Form3->Button1, Qt::LeftButton);
    });
    Form1->GewinnundVerluststufe1->trigger();
    QVERIFY(stayedOpen);
    QVERIFY(Form3->isHidden());
    QCOMPARE(GameState.ProfitTarget, 60);
}

void ToolkitTest::enterClicksTheFocusedOrDefaultButton()
{
    StartProgram();
    // In an entry field: the window's default button, OK.
    QTest::keyClick(Form1->Edit1, Qt::Key_Return);
    QCOMPARE(Form1->Label37->Caption(), QStringLiteral("1"));
    WhenErrorBoxShown([](QMessageBox* box) { box->button(QMessageBox::Ok)->click(); }); // empty field
    QTest::keyClick(Form1->Edit1, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(Form1->Label37->Caption(), QStringLiteral("2"));

    // On a button: that button. After a click on it, Enter clicks it again, not OK.
    QTest::mouseClick(Form1->Button4, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), Form1->Button4);
    Form1->Button4->SetCaption("Falscheingabe");
    QTest::keyClick(Form1->Button4, Qt::Key_Return);
    QCOMPARE(Form1->Button4->Caption(), QStringLiteral("Leider noch ohne Funktion"));
    QCOMPARE(Form1->Label37->Caption(), QStringLiteral("2"));

    // In a window without a default button Enter in an entry field does nothing.
    WhenShownModally(Form3, [] {
        Form3->Edit1->setText("77");
        QTest::keyClick(Form3->Edit1, Qt::Key_Return);
        QVERIFY(Form3->IsShownModally());
        QCOMPARE(GameState.ProfitTarget, 50);
        QTest::keyClick(Form3->Edit1, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Form3->Button1);
        QTest::keyClick(Form3->Button1, Qt::Key_Return);
    });
    Form1->GewinnundVerluststufe1->trigger();
    QCOMPARE(GameState.ProfitTarget, 77);
}

void ToolkitTest::escapeAndModifiedEnterDoNothing()
{
    StartProgram();
    for (const auto modifier : {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier}) {
        QTest::keyClick(Form1->Edit1, Qt::Key_Return, modifier);
    }
    QTest::keyClick(Form1->Edit1, Qt::Key_Escape);
    QCOMPARE(Form1->Label37->Caption(), QStringLiteral("--"));
    QCOMPARE(Form1->Edit1->text(), QStringLiteral("00"));

    WhenShownModally(Form4, [] {
        QTest::keyClick(Form4->Button1, Qt::Key_Escape);
        QTest::keyClick(Form4->Button1, Qt::Key_Return, Qt::ShiftModifier);
        QVERIFY(Form4->IsShownModally());
        QVERIFY(!Application->Terminated());
        Form4->close();
    });
    Form1->Beenden1->trigger();
    QVERIFY(!Application->Terminated());
}

void ToolkitTest::entryFieldSelectsItsTextExceptOnClick()
{
    StartProgram();
    Form1->Edit1->setText("17");
    QTest::keyClick(Form1->Edit1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Form1->Button1);
    QTest::keyClick(Form1->Button1, Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(Form1->Edit1->selectedText(), QStringLiteral("17"));

    QTest::keyClick(Form1->Edit1, Qt::Key_Tab);
    QTest::mouseClick(Form1->Edit1, Qt::LeftButton, {}, QPoint(2, 10));
    QVERIFY(Form1->Edit1->hasFocus());
    QVERIFY(!Form1->Edit1->hasSelectedText());
}

void ToolkitTest::topMostIsSuspendedWhileAModalWindowIsOpen()
{
    StartProgram();
    const QRect frame = Form1->frameGeometry();
    QTest::mouseClick(Form1->Button2, Qt::LeftButton);
    QVERIFY(MainWindowAbove());
    QCOMPARE(Form1->frameGeometry(), frame);

    bool suspended = false;
    WhenShownModally(Form4, [&] {
        suspended = !MainWindowAbove();
        Form4->close();
    });
    Form1->Beenden1->trigger();
    QVERIFY(suspended);
    QVERIFY(MainWindowAbove());

    WhenErrorBoxShown([&](QMessageBox* box) {
        suspended = !MainWindowAbove();
        box->button(QMessageBox::Ok)->click();
    });
    suspended = false;
    Form1->Edit1->setFocus();
    Form1->Edit1->setText("x");
    QTest::keyClick(Form1->Edit1, Qt::Key_Return);
    QVERIFY(suspended);
    QVERIFY(MainWindowAbove());

    QTest::mouseClick(Form1->Button3, Qt::LeftButton);
    QVERIFY(!MainWindowAbove());
    QTest::mouseClick(Form1->Button3, Qt::LeftButton);
    QVERIFY(!MainWindowAbove());
    QCOMPARE(Form1->frameGeometry(), frame);
}

void ToolkitTest::screenReadersSeeNamedWindowsAndControls()
{
    // The program's icon, 32 × 32, on every window.
    QVERIFY(Application->Icon().availableSizes().contains(QSize(32, 32)));
    for (TForm* form : Application->Forms()) {
        const QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form);
        QCOMPARE(window->role(), form == Form1 ? QAccessible::Window : QAccessible::Dialog);
        QCOMPARE(window->text(QAccessible::Name), form->windowTitle());
        QVERIFY(!form->windowIcon().isNull());
        for (QWidget* control : form->findChildren<QWidget*>()) {
            if (control->isHidden() || control->focusPolicy() == Qt::NoFocus) {
                continue;
            }
            const QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
            QVERIFY2(!accessible->text(QAccessible::Name).isEmpty(), control->metaObject()->className());
        }
    }
    // Value labels say what their value is.
    for (const TLabel* label : {Form1->Label30, Form1->Label32, Form1->Label39, Form1->Label36, Form1->Label37,
             Form1->Label2, Form1->Label13, Form1->Label17, Form1->Label23}) {
        QVERIFY(!QAccessible::queryAccessibleInterface(const_cast<TLabel*>(label))
                     ->text(QAccessible::Description)
                     .isEmpty());
    }
}

void ToolkitTest::qtsOwnTextsAreGerman()
{
    const std::unique_ptr<QMenu> menu(Form1->Edit1->createStandardContextMenu());
    QStringList texts;
    for (const QAction* action : menu->actions()) {
        texts << action->text();
    }
    QVERIFY2(texts.join(' ').contains(QStringLiteral("Rückgängig")), qPrintable(texts.join(' ')));
}

void ToolkitTest::charactersTheEmbeddedFaceLacksComeFromSystemFonts()
{
#ifdef Q_OS_WIN
    // There the offscreen platform's font database holds only the application's fonts:
    // the fallback to system fonts is DirectWrite's, on the Windows platform.
    QSKIP("the offscreen platform on Windows knows no system fonts");
#endif
    // A typed CJK character: the windows' face has no glyph for it, an installed font has.
    QTextLayout layout(QStringLiteral("7\u6F22"), ProgramFont());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList families;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        families << run.rawFont().familyName();
        QVERIFY2(!run.glyphIndexes().contains(0), qPrintable(run.rawFont().familyName() + " draws a missing glyph"));
    }
    QCOMPARE(families.size(), 2);
    QVERIFY2(families.contains(ProgramFont().family()), qPrintable(families.join(", ")));
}

QTEST_MAIN(ToolkitTest)
#include "tst_toolkit.moc"
