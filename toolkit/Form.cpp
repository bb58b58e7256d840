#include "Form.h"

#include "Application.h"
#include "Controls.h"
#include "Dispatch.h"
#include "Exceptions.h"
#include "Platform.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>

#include <algorithm>

namespace {

Qt::WindowFlags FlagsFor(const TFormDesign& design, bool mainWindow)
{
    Qt::WindowFlags flags = (mainWindow ? Qt::Window : Qt::Dialog) | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (design.BorderIcons == biSystemMenuMinimizeMaximize) {
        flags |= Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint;
    }
    return flags;
}

// Appends the controls below `parent` in tab order; a panel's controls follow the panel.
void CollectTabOrder(const QWidget* parent, QList<QWidget*>& cycle)
{
    std::vector<std::pair<int, QWidget*>> controls;
    for (QObject* child : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        const auto* control = dynamic_cast<const TControl*>(child);
        if (widget != nullptr && control != nullptr && control->TabOrder >= 0) {
            controls.emplace_back(control->TabOrder, widget);
        }
    }
    std::ranges::stable_sort(controls, {}, &std::pair<int, QWidget*>::first);
    for (const auto& [order, widget] : controls) {
        if (widget->focusPolicy() != Qt::NoFocus) {
            cycle.append(widget);
        }
        CollectTabOrder(widget, cycle);
    }
}

bool CanFocus(const QWidget* widget)
{
    return widget->isVisibleTo(widget->window()) && widget->isEnabled();
}

} // namespace

TForm::TForm(const TFormDesign& design)
    : QWidget(Application != nullptr ? Application->MainForm() : nullptr,
        FlagsFor(design, Application == nullptr || Application->MainForm() == nullptr))
    , design_(design)
    , clientArea_(new QWidget(this))
{
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(design.Caption);
    if (Application != nullptr) {
        setWindowIcon(Application->Icon());
    }
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window); // clBtnFace
    resize(design.Width - 2 * FrameBorder, design.Height - 2 * FrameBorder - CaptionHeight);
    PlaceClientArea();
}

TForm::~TForm() = default;

void TForm::AttachMenu(TMainMenu* menuBar)
{
    menuBar_ = menuBar;
    PlaceClientArea();
}

void TForm::PlaceClientArea()
{
    // Only the menu bar and the client area follow the window's size; the controls keep their places.
    if (menuBar_ != nullptr) {
        menuBar_->setGeometry(0, 0, width(), MenuBarHeight);
        clientArea_->setGeometry(0, MenuBarHeight, width(), height() - MenuBarHeight);
    } else {
        clientArea_->setGeometry(rect());
    }
}

void TForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PlaceClientArea();
}

QList<QWidget*> TForm::TabCycle() const
{
    QList<QWidget*> cycle;
    CollectTabOrder(clientArea_, cycle);
    return cycle;
}

void TForm::Loaded()
{
    const auto cycle = TabCycle();
    for (qsizetype i = 1; i < cycle.size(); ++i) {
        QWidget::setTabOrder(cycle[i - 1], cycle[i]);
    }
}

void TForm::Show()
{
    if (!isVisible()) {
        move(design_.Left, design_.Top); // the outer frame's top-left corner
    }
    show();
    raise();
}

void TForm::ShowModal()
{
    if (isVisible()) {
        throw EInvalidOperation(QStringLiteral("Aus einem sichtbaren Fenster kann kein modales gemacht werden"));
    }
    const TApplication::ModalScope scope(*Application, this);
    closeRequested_ = false;
    setWindowModality(Qt::ApplicationModal);
    Show();
    activateWindow(); // the activation event then places the focus
    if (!Application->Terminated() && !closeRequested_) {
        QEventLoop loop;
        modalLoop_ = &loop;
        loop.exec(QEventLoop::DialogExec);
        modalLoop_ = nullptr;
    }
    hide();
}

void TForm::EndModal()
{
    closeRequested_ = true;
    if (modalLoop_ != nullptr) {
        modalLoop_->exit(); // returns once the current handler is done
    }
}

void TForm::Close()
{
    if (Application != nullptr && this == Application->MainForm()) {
        Application->Terminate();
    } else if (modalLoop_ != nullptr) {
        EndModal();
    } else {
        hide();
    }
}

void TForm::RestoreFocus()
{
    if (!everActive_) {
        everActive_ = true;
        const auto cycle = TabCycle();
        const auto first = std::ranges::find_if(cycle, CanFocus);
        if (first != cycle.end()) {
            // As a change of window, so a field in the window left keeps its selection.
            (*first)->setFocus(Qt::ActiveWindowFocusReason);
            if (auto* edit = qobject_cast<QLineEdit*>(*first)) {
                edit->selectAll();
            }
        }
    } else if (QWidget* control = LastFocusedControl()) {
        control->setFocus(Qt::ActiveWindowFocusReason);
    }
}

QWidget* TForm::LastFocusedControl() const
{
    QWidget* focused = focusWidget();
    return focused != nullptr && clientArea_->isAncestorOf(focused) ? focused : focusedControl_.data();
}

void TForm::NoteFocus(QWidget* control)
{
    // The menu bar takes the focus only while it is used from the keyboard; the window
    // comes back to the control the player was using before.
    if (clientArea_->isAncestorOf(control)) {
        focusedControl_ = control;
    }
}

void TForm::PressEnter()
{
    QWidget* focused = focusWidget();
    if (auto* button = qobject_cast<QPushButton*>(focused)) {
        button->click();
    } else if (defaultButton_ != nullptr && qobject_cast<QLineEdit*>(focused) != nullptr) {
        defaultButton_->click();
    }
}

void TForm::SetTopMost(bool topMost)
{
    topMost_ = topMost;
    ApplyTopMost();
}

void TForm::ApplyTopMost()
{
    SetWindowAbove(this, topMost_ && (Application == nullptr || Application->ModalDepth() == 0));
}

bool TForm::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && Application != nullptr && Application->TakesInput(this)) {
        Application->FormActivated(this);
        RestoreFocus();
    } else if (event->type() == ActivateEvent) {
        Dispatch([this] { design_.OnActivate(this); });
        return true;
    }
    return QWidget::event(event);
}

void TForm::keyPressEvent(QKeyEvent* event)
{
    // F10 that no control took enters the menu bar, as Alt does, or leaves it again.
    if (event->key() == Qt::Key_F10 && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier
        && menuBar_ != nullptr) {
        menuBar_->ToggleKeyboardMode();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TForm::closeEvent(QCloseEvent* event)
{
    // The window is hidden by its modal showing, or the program ends: never by Qt here.
    event->ignore();
    Dispatch([this] { Close(); });
}
