#include "Application.h"

#include "ApplicationTitle.h"
#include "Controls.h"
#include "Dispatch.h"
#include "Exceptions.h"
#include "Fonts.h"
#include "Form.h"
#include "Platform.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QPixmap>
#include <QTranslator>

#include <cstdlib>

TApplication* Application = nullptr;

namespace {

// The icon is compiled in as XPM source and read without any image plugin being loaded.
#include "resources/MAINICON.xpm"

// Screen readers announce the main window as a window and the others as dialogs.
QAccessibleInterface* FormAccessibility(const QString& className, QObject* object)
{
    auto* form = dynamic_cast<TForm*>(object);
    if (form == nullptr || className != QLatin1String("QWidget")) {
        return nullptr;
    }
    const bool mainWindow = Application == nullptr || Application->MainForm() == form;
    return new QAccessibleWidget(form, mainWindow ? QAccessible::Window : QAccessible::Dialog);
}

} // namespace

TApplication::TApplication()
    : title_(TitleFromFileName(QCoreApplication::applicationFilePath()))
    , icon_(QPixmap(MAINICON))
{
    Application = this;
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(icon_);
    QCoreApplication::setApplicationName(title_);
    LoadProgramFonts();
    QApplication::setFont(ProgramFont());
    // Qt's own texts, such as the entry fields' context menu, in German like the rest.
    auto* translator = new QTranslator(this);
    if (translator->load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
    }
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [](QWidget* /*old*/, QWidget* now) {
        if (auto* form = now != nullptr ? dynamic_cast<TForm*>(now->window()) : nullptr) {
            form->NoteFocus(now);
        }
    });
    QAccessible::installFactory(FormAccessibility);
}

TApplication::~TApplication()
{
    qApp->removeEventFilter(this);
    QAccessible::removeFactory(FormAccessibility);
    while (!forms_.empty()) {
        delete forms_.back();
        forms_.pop_back();
    }
    if (Application == this) {
        Application = nullptr;
    }
}

void TApplication::AddForm(TForm* form)
{
    forms_.push_back(form);
    if (mainForm_ == nullptr) {
        mainForm_ = form;
    }
    form->Loaded();
}

int TApplication::Run()
{
    if (mainForm_ == nullptr || terminated_) {
        return EXIT_SUCCESS;
    }
    AttachApplicationWindow(mainForm_, title_, icon_);
    mainForm_->Show();
    mainForm_->activateWindow();
    return QApplication::exec();
}

void TApplication::Terminate()
{
    terminated_ = true;
    // Ends the main loop and every nested loop; a loop started from now on returns at once.
    QCoreApplication::exit(0);
}

void TApplication::HandleException(const std::exception_ptr& error) noexcept
{
    try {
        QString message;
        try {
            std::rethrow_exception(error);
        } catch (const Exception& e) {
            message = e.Message();
        } catch (const std::exception& e) {
            message = QString::fromUtf8(e.what());
        } catch (...) {
            message = QStringLiteral("Unbekannter Fehler");
        }
        ShowException(message);
    } catch (...) {
        // The report itself failed (out of memory): there is nothing left to show.
    }
}

void TApplication::ShowException(const QString& message)
{
    QString text = message;
    if (!text.isEmpty() && text.back().unicode() > u'.') {
        text += QLatin1Char('.');
    }
    QWidget* activeWindow = focusedForm_ != nullptr ? focusedForm_ : mainForm_;
    const ModalScope scope(*this, nullptr);
    ShowErrorBox(title_, text, activeWindow);
}

bool TApplication::TakesInput(const TForm* form) const
{
    return modalDepth_ == 0 || form == modalForm_;
}

void TApplication::FormActivated(TForm* form)
{
    if (focusedForm_ == form) {
        return;
    }
    focusedForm_ = form;
    if (form->Design().OnActivate) {
        // Runs after the activation has been dealt with, so the handler finds the focus in place.
        QCoreApplication::postEvent(form, new QEvent(TForm::ActivateEvent));
    }
}

TApplication::ModalScope::ModalScope(TApplication& app, TForm* modalForm)
    : app_(app)
    , previousModal_(app.modalForm_)
    , focusedForm_(app.focusedForm_)
    , focusedControl_(app.focusedForm_ != nullptr ? app.focusedForm_->LastFocusedControl() : nullptr)
{
    app_.modalForm_ = modalForm;
    ++app_.modalDepth_;
    if (app_.mainForm_ != nullptr) {
        app_.mainForm_->ApplyTopMost();
    }
}

TApplication::ModalScope::~ModalScope()
{
    app_.modalForm_ = previousModal_;
    --app_.modalDepth_;
    if (app_.mainForm_ != nullptr) {
        app_.mainForm_->ApplyTopMost();
    }
    // The focused window gets its role back without a new activation event.
    app_.focusedForm_ = focusedForm_;
    if (focusedForm_ != nullptr && focusedForm_->isVisible()) {
        focusedForm_->activateWindow();
        if (focusedControl_ != nullptr) {
            focusedControl_->setFocus(Qt::ActiveWindowFocusReason);
        }
    }
}

bool TApplication::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Quit && watched == qApp) {
        // An application-wide quit: the session manager's end of the session, or
        // QCoreApplication::quit. Qt would first ask every window to close, which a modal
        // window defers and so abandons the quit; here it is the quit request instead.
        Terminate();
        event->accept();
        return true;
    }
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) {
        return false;
    }
    // The rules hold for the windows' entry fields and buttons; the menu bar, its menus
    // and the error box keep the keys they have everywhere.
    auto* control = static_cast<QWidget*>(watched);
    if (qobject_cast<QLineEdit*>(control) == nullptr && qobject_cast<QPushButton*>(control) == nullptr) {
        return false;
    }
    auto* form = dynamic_cast<TForm*>(control->window());
    if (form == nullptr) {
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Escape:
        return true; // no window has a cancel button
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if ((key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            form->PressEnter();
        }
        return true;
    default:
        return false;
    }
}

void ReportHandlerFailure(const std::exception_ptr& error) noexcept
{
    if (Application != nullptr) {
        Application->HandleException(error);
    }
}
