#include "ProgramFixture.h"

#include "Application.h"
#include "Form.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <QTimer>

namespace {

// How long a wait may last before it fails: only a fault reaches it, so it is generous
// enough for a loaded machine and for Wine, whose windows open slowly under load.
constexpr int DeadlineMs = 30000;

// Owns the pending waits of one test; they end with the program they watch.
QObject* waits = nullptr;

// Polls from the event loop, so the action runs inside whichever loop is current.
void Poll(const QString& what, const std::function<bool()>& ready, const std::function<void()>& action)
{
    auto* timer = new QTimer(waits);
    auto deadline = std::make_shared<QDeadlineTimer>(DeadlineMs);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, what, ready, action, deadline] {
        if (ready()) {
            timer->deleteLater();
            timer->stop();
            action();
            if (QTest::currentTestFailed() && Application != nullptr) {
                Application->Terminate(); // a failed check must not leave a modal window waiting
            }
        } else if (deadline->hasExpired()) {
            timer->stop();
            timer->deleteLater();
            // Fails the test and ends the program, whose loop would otherwise wait on.
            const QWidget* active = QApplication::activeWindow();
            const QString message = QStringLiteral("waited in vain for %1 (active window: %2, modal depth %3)")
                                        .arg(what, active != nullptr ? active->windowTitle() : QStringLiteral("none"))
                                        .arg(Application != nullptr ? Application->ModalDepth() : -1);
            QTest::qFail(qPrintable(message), __FILE__, __LINE__);
            if (Application != nullptr) {
                Application->Terminate();
            }
        }
    });
    timer->start(1);
}

} // namespace

void CreateProgram()
{
    waits = new QObject();
    // The offscreen platform cannot raise windows nor pass size hints on; it says so each time.
    static const QtMessageHandler defaultHandler
        = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
              if (!message.startsWith(QLatin1String("This plugin does not support"))) {
                  defaultHandler(type, context, message);
              }
          });
    new TApplication();
    Application->CreateForm(Form1);
    Application->CreateForm(Form2);
    Application->CreateForm(Form3);
    Application->CreateForm(Form4);
    Application->CreateForm(Form5);
    Application->CreateForm(Form6);
}

void DestroyProgram()
{
    delete waits;
    waits = nullptr;
    delete Application;
    Form1 = nullptr;
    Form2 = nullptr;
    Form3 = nullptr;
    Form4 = nullptr;
    Form5 = nullptr;
    Form6 = nullptr;
    GameState = TGameState{};
    ClearQuitRequest();
}

void StartProgram(const QString& balance)
{
    auto confirmed = std::make_shared<bool>(false);
    WhenShownModally(Form2, [balance, confirmed] {
        Form2->Edit1->setText(balance);
        QTest::mouseClick(Form2->Button1, Qt::LeftButton);
        *confirmed = true;
    });
    Form1->Show();
    Form1->activateWindow();
    PumpUntil([confirmed] { return *confirmed && Application->ModalDepth() == 0 && Form1->Edit1->hasFocus(); });
}

void Confirm(const QString& text)
{
    QTest::keyClicks(Form1->Edit1, text);
    QTest::keyClick(Form1->Edit1, Qt::Key_Return);
}

void WhenShownModally(TForm* form, const std::function<void()>& action)
{
    Poll(
        QStringLiteral("%1 shown modally and active").arg(QLatin1String(form->metaObject()->className())),
        [form] { return form->IsShownModally() && QApplication::activeWindow() == form; }, action);
}

void WhenPlaying(const std::function<void()>& action)
{
    Poll(
        QStringLiteral("the game, Eingabe focused"),
        [] { return Application->ModalDepth() == 0 && Form1->Edit1->hasFocus(); }, action);
}

void WhenErrorBoxShown(const std::function<void(QMessageBox*)>& action)
{
    Poll(
        QStringLiteral("the error box"),
        [] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr; },
        [action] { action(qobject_cast<QMessageBox*>(QApplication::activeModalWidget())); });
}

bool PumpUntil(const std::function<bool()>& condition)
{
    const QDeadlineTimer deadline(DeadlineMs);
    while (!condition() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return condition();
}

void ClearQuitRequest()
{
    // A quit request makes every event loop started later return at once, until the
    // application's own loop has run again.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

void ClickAsPlayer(QWidget* widget)
{
    // Through the window system, where a window behind a modal window gets no input.
    const QPoint centre = widget->mapTo(widget->window(), widget->rect().center());
    QTest::mouseClick(widget->window()->windowHandle(), Qt::LeftButton, {}, centre);
}
