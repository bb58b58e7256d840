// Thousands of seeded random player actions across all windows: typed garbage and
// huge numbers, Enter, Tab, Escape, clicks, menu commands, close boxes. The program
// must not crash or hang, the game state must keep its invariants, and what the main
// window shows must match the game state. The seed is printed so a run can be replayed
// with KOLVARIN_MONKEY_SEED; KOLVARIN_MONKEY_ACTIONS sets the length.

#include "Application.h"
#include "ProgramFixture.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>

#include <cstdint>
#include <random>

namespace {

class Monkey {
public:
    explicit Monkey(std::uint64_t seed)
        : random_(seed)
    {
    }

    // Picks and performs one action in whatever window takes input now.
    void Act()
    {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ActInErrorBox(box);
            return;
        }
        auto* window = dynamic_cast<TForm*>(QApplication::activeWindow());
        if (window == nullptr || !window->isVisible() || window->windowHandle() == nullptr) {
            return;
        }
        switch (Below(10)) {
        case 0:
        case 1:
        case 2:
            Type(window);
            break;
        case 3:
        case 4:
            Key(Qt::Key_Return, Below(6) == 0 ? Modifier() : Qt::NoModifier);
            break;
        case 5:
            Key(Below(2) == 0 ? Qt::Key_Tab : Qt::Key_Backtab, Qt::NoModifier);
            break;
        case 6:
            Key(Below(2) == 0 ? Qt::Key_Escape : Qt::Key_Space, Qt::NoModifier);
            break;
        case 7:
        case 8:
            ClickAButton(window);
            break;
        default:
            if (window == Form1 && Below(4) != 0) {
                (Below(2) == 0 ? Form1->Beenden1 : Form1->GewinnundVerluststufe1)->trigger();
            } else if (window != Form1 || Below(20) == 0) {
                window->close(); // the close box; rarely the main window's
            }
        }
    }

private:
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    Qt::KeyboardModifier Modifier()
    {
        const std::array modifiers{Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier};
        return modifiers.at(static_cast<std::size_t>(Below(3)));
    }

    QString Text()
    {
        switch (Below(8)) {
        case 0:
            return {};
        case 1:
            return QString::number(
                std::uniform_int_distribution<std::int64_t>(INT64_C(-5000000000), INT64_C(5000000000))(random_));
        case 2:
            return QStringLiteral("$%1").arg(std::uniform_int_distribution<std::uint64_t>()(random_), 0, 16);
        case 3: {
            QString garbage;
            const QString alphabet = QStringLiteral(" -+$xX0123456789abcdefg.,e\t<>&%'äß€\u0663");
            for (int i = Below(8); i >= 0; --i) {
                garbage += alphabet.at(Below(static_cast<int>(alphabet.size())));
            }
            return garbage;
        }
        case 4:
            return QStringLiteral("37");
        default:
            return QString::number(Below(37)); // a table number, most of the time
        }
    }

    void Type(TForm* window)
    {
        if (auto* edit = qobject_cast<QLineEdit*>(window->focusWidget())) {
            if (Below(2) == 0) {
                edit->selectAll();
            }
            // One key event per character, any Unicode text included.
            for (const QChar character : Text()) {
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(character));
                QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(character));
                QApplication::sendEvent(edit, &press);
                QApplication::sendEvent(edit, &release);
            }
        }
    }

    static void Key(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        if (QWidget* focus = QApplication::focusWidget()) {
            QTest::keyClick(focus, key, modifiers);
        }
    }

    void ClickAButton(TForm* window)
    {
        QList<QPushButton*> buttons = window->findChildren<QPushButton*>();
        buttons.removeIf([window](const QPushButton* button) { return button->window() != window; });
        if (!buttons.isEmpty()) {
            ClickAsPlayer(buttons.at(Below(static_cast<int>(buttons.size()))));
        }
    }

    void ActInErrorBox(QMessageBox* box)
    {
        if (Below(3) == 0) {
            Key(Below(2) == 0 ? Qt::Key_Return : Qt::Key_Space, Qt::NoModifier);
        } else {
            box->button(QMessageBox::Ok)->click();
        }
    }

    std::mt19937_64 random_;
};

std::uint64_t EnvOr(const char* name, std::uint64_t fallback)
{
    bool ok = false;
    const auto value = qEnvironmentVariable(name).toULongLong(&ok);
    return ok ? value : fallback;
}

QString Shown(std::int32_t value, bool shown)
{
    return shown ? QString::number(value) : QStringLiteral("--");
}

} // namespace

class MonkeyTest : public QObject {
    Q_OBJECT

private slots:
    void init() { CreateProgram(); }
    void cleanup() { DestroyProgram(); }
    void randomPlayer();

private: // NOLINT(readability-redundant-access-specifiers): slots above, helpers below
    void CheckGameState();
    void CheckMainWindow();
};

// The invariants of the game state after any action.
void MonkeyTest::CheckGameState()
{
    const TGameState& s = GameState;
    QVERIFY(s.BetFlag == 0 || s.BetFlag == 1);
    QCOMPARE(s.Stake, s.BetFlag == 1 ? 7 : 0);
    QVERIFY(s.Win == 0 || s.Win == 36);
    QVERIFY(s.Win == 0 || s.Stake == 0);
    QCOMPARE(s.Balance,
        static_cast<std::int32_t>(
            static_cast<std::uint32_t>(s.StartBalance) - static_cast<std::uint32_t>(s.NetStaked)));
    QCOMPARE(s.History[0], s.History[1]);
}

// With no window open over it, the main window shows the game state.
void MonkeyTest::CheckMainWindow()
{
    const TGameState& s = GameState;
    QCOMPARE(Form1->Label37->Caption(), s.CoupCount == 0 ? QStringLiteral("--") : QString::number(s.CoupCount));
    if (Form1->Label2->FontColor() == clWindowText) {
        return; // nothing evaluated yet
    }
    QCOMPARE(Form1->Label32->Caption(), QString::number(s.Stake));
    QCOMPARE(Form1->Label36->Caption(), QString::number(s.Balance));
    QCOMPARE(Form1->Label39->Caption(), QString::number(s.Win));
    const std::array history{Form1->Label2, Form1->Label3, Form1->Label4, Form1->Label5, Form1->Label6, Form1->Label7,
        Form1->Label8, Form1->Label9, Form1->Label10, Form1->Label11, Form1->Label12, Form1->Label13};
    for (std::size_t k = 1; k <= history.size(); ++k) {
        QCOMPARE(history.at(k - 1)->Caption(), Shown(s.History.at(k), s.History.at(k) < NoNumber));
    }
    const std::array<std::pair<TLabel*, std::size_t>, 7> bet{{{Form1->Label17, 0}, {Form1->Label18, 2},
        {Form1->Label19, 3}, {Form1->Label20, 4}, {Form1->Label21, 5}, {Form1->Label22, 6}, {Form1->Label23, 7}}};
    for (const auto& [label, slot] : bet) {
        QCOMPARE(label->Caption(), Shown(s.History.at(slot), s.BetFlag == 1 && s.History.at(slot) < NoNumber));
    }
}

void MonkeyTest::randomPlayer()
{
    const std::uint64_t seed = EnvOr("KOLVARIN_MONKEY_SEED", std::random_device{}());
    const std::uint64_t actions = EnvOr("KOLVARIN_MONKEY_ACTIONS", 3000);
    qInfo("monkey seed %llu, %llu actions (replay: KOLVARIN_MONKEY_SEED=%llu)", static_cast<unsigned long long>(seed),
        static_cast<unsigned long long>(actions), static_cast<unsigned long long>(seed));
    Monkey monkey(seed);
    StartProgram();

    std::uint64_t done = 0;
    int games = 1;
    // Each action runs from the event loop that is current, the nested loop of a
    // modal window or error box included; the next one is queued before it starts.
    std::function<void()> step = [&] {
        if (Application == nullptr || Application->Terminated()) {
            return;
        }
        if (done >= actions || QTest::currentTestFailed()) {
            Application->Terminate(); // unwinds every open window's loop
            return;
        }
        ++done;
        QTimer::singleShot(0, qApp, step);
        monkey.Act();
        CheckGameState();
        if (Application->ModalDepth() == 0) {
            CheckMainWindow();
        }
    };
    while (done < actions && !QTest::currentTestFailed()) {
        QTimer::singleShot(0, qApp, step);
        QVERIFY2(PumpUntil([&] { return done >= actions || Application->Terminated() || QTest::currentTestFailed(); }),
            "the program stopped answering");
        if (Application->Terminated()) {
            // The player ended the game: every window was closed, and a new run begins.
            QCOMPARE(Application->ModalDepth(), 0);
            PumpUntil([] { return Application->ModalDepth() == 0; });
            DestroyProgram();
            CreateProgram();
            StartProgram();
            ++games;
        }
    }
    qInfo("%llu actions over %d games", static_cast<unsigned long long>(done), games);
}

QTEST_MAIN(MonkeyTest)
#include "tst_monkey.moc"
