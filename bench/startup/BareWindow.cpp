// The floor for start-up and memory: one empty top-level window, nothing else.
// With the argument "text" the window shows one line of text, which brings in the
// font set-up (fontconfig, FreeType, HarfBuzz) that any window with text pays.
// With "second" it does so and, when the window manager first activates it, shows a
// second window with one line of text ("Zweites Fenster"), created hidden at start:
// the least any program pays that opens a window when its main window first receives
// the focus. "menu" is "second" with a menu bar ("Datei") on the first window: what a
// menu bar adds in Qt (its overflow button reads its icon through the image plugins).
// The label reports its first paint as kolvarin-chancen's first answer does, when the
// benchmark asks for it (FirstAnswerReport.h): the floor of that figure.
#include "FirstAnswerReport.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMenuBar>
#include <QWidget>

#include <cstring>
#include <optional>
#include <utility>

namespace {

class Window final : public QWidget {
public:
    Window(const QString& title, bool withText, QWidget* showOnActivation = nullptr, bool withMenu = false)
        : showOnActivation_(showOnActivation)
    {
        setWindowTitle(title);
        resize(225, 101);
        if (withText) {
            auto* label = new QLabel(QStringLiteral("Bitte geben Sie hier Ihren Anfangssaldo ein:"), this);
            label->move(8, withMenu ? 27 : 8);
            chancen::ReportFirstAnswerDrawn(*label);
        }
        if (withMenu) {
            auto* menuBar = new QMenuBar(this);
            menuBar->addMenu(QStringLiteral("Datei"))->addAction(QStringLiteral("Beenden"));
            menuBar->setGeometry(0, 0, width(), 19);
        }
    }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::WindowActivate && showOnActivation_ != nullptr) {
            std::exchange(showOnActivation_, nullptr)->show();
        }
        return QWidget::event(event);
    }

private:
    QWidget* showOnActivation_;
};

} // namespace

int main(int argc, char* argv[])
{
    const bool menu = argc > 1 && std::strcmp(argv[1], "menu") == 0;
    const bool second = menu || (argc > 1 && std::strcmp(argv[1], "second") == 0);
    const bool withText = second || (argc > 1 && std::strcmp(argv[1], "text") == 0);
    const QApplication application(argc, argv);
    std::optional<Window> secondWindow;
    if (second) {
        secondWindow.emplace(QStringLiteral("Zweites Fenster"), true);
    }
    Window window(QStringLiteral("Leeres Fenster"), withText, secondWindow ? &*secondWindow : nullptr, menu);
    window.show();
    return QApplication::exec();
}
