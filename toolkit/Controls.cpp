#include "Controls.h"

#include "Dispatch.h"
#include "Fonts.h"
#include "Form.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>

#include <limits>

namespace {

Qt::Alignment ToQtAlignment(TAlignment alignment)
{
    switch (alignment) {
    case taRightJustify:
        return Qt::AlignRight | Qt::AlignTop;
    case taCenter:
        return Qt::AlignHCenter | Qt::AlignTop;
    case taLeftJustify:
        break;
    }
    return Qt::AlignLeft | Qt::AlignTop;
}

void Place(QWidget* widget, const TControlDesign& design)
{
    widget->setGeometry(design.Left, design.Top, design.Width, design.Height);
    if (design.Bold || design.FontHeight != 0) {
        widget->setFont(ProgramFont(design.FontHeight, design.Bold));
    }
    widget->setVisible(design.Visible);
    if (!design.AccessibleName.isEmpty()) {
        widget->setAccessibleName(design.AccessibleName);
    }
    if (!design.AccessibleDescription.isEmpty()) {
        widget->setAccessibleDescription(design.AccessibleDescription);
    }
}

// A click handler as a slot: it runs through the dispatch, with the control as sender.
auto Dispatched(QObject* sender, const TNotifyEvent& handler)
{
    return [sender, handler] { Dispatch([&] { handler(sender); }); };
}

TForm* FormOf(QWidget* widget)
{
    return dynamic_cast<TForm*>(widget->window());
}

// The focus leaves for another window or the menu bar and comes back: the field stays as it was.
bool FocusReturns(Qt::FocusReason reason)
{
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::MenuBarFocusReason;
}

} // namespace

QWidget* ClientOf(QWidget* parent)
{
    if (auto* form = dynamic_cast<TForm*>(parent)) {
        return form->ClientArea();
    }
    return parent;
}

TLabel::TLabel(QWidget* parent, const TControlDesign& design)
    : QLabel(ClientOf(parent))
    , autoSize_(design.AutoSize)
{
    setTextFormat(Qt::PlainText);
    setAlignment(ToQtAlignment(design.Alignment));
    setMargin(0);
    setIndent(0);
    Place(this, design);
    SetCaption(design.Caption);
}

void TLabel::SetCaption(const QString& caption)
{
    setText(caption);
    if (autoSize_) {
        FitToText();
    }
}

void TLabel::SetFontColor(TColor color)
{
    fontColor_ = color;
    QPalette colors = palette();
    colors.setColor(QPalette::WindowText, ToQColor(color));
    setPalette(colors);
}

void TLabel::FitToText()
{
    // An empty caption is measured as one blank, so the label keeps a box of its font's size.
    const QFontMetrics metrics(font());
    resize(metrics.horizontalAdvance(text().isEmpty() ? QStringLiteral(" ") : text()), metrics.height());
}

TEdit::TEdit(QWidget* parent, const TControlDesign& design)
    : QLineEdit(ClientOf(parent))
    , TControl(design.TabOrder)
{
    setMaxLength(std::numeric_limits<int>::max()); // no length limit
    setText(design.Text);
    Place(this, design);
}

void TEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // Focus set by the program selects the text like Tab does; a click leaves the
    // field as it is, and so does its window becoming active again.
    if (event->reason() == Qt::OtherFocusReason) {
        selectAll();
    } else if (FocusReturns(event->reason()) && keptSelectionStart_ >= 0) {
        if (keptSelectionLength_ > 0) {
            setSelection(keptSelectionStart_, keptSelectionLength_);
        } else {
            setCursorPosition(keptSelectionStart_);
        }
    }
    keptSelectionStart_ = -1;
}

void TEdit::focusOutEvent(QFocusEvent* event)
{
    if (FocusReturns(event->reason())) {
        keptSelectionStart_ = hasSelectedText() ? selectionStart() : cursorPosition();
        keptSelectionLength_ = static_cast<int>(selectedText().size());
    }
    QLineEdit::focusOutEvent(event);
}

TButton::TButton(QWidget* parent, const TControlDesign& design)
    : QPushButton(design.Caption, ClientOf(parent))
    , TControl(design.TabOrder)
{
    setAutoDefault(false);
    Place(this, design);
    if (design.Default) {
        setDefault(true);
        if (TForm* form = FormOf(this)) {
            form->SetDefaultButton(this);
        }
    }
    if (design.OnClick) {
        connect(this, &QPushButton::clicked, this, Dispatched(this, design.OnClick));
    }
}

TPanel::TPanel(QWidget* parent, const TControlDesign& design)
    : QFrame(ClientOf(parent))
    , TControl(design.TabOrder)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    Place(this, design);
}

TMainMenu::TMainMenu(TForm* form)
    : QMenuBar(form)
{
    setNativeMenuBar(false);
    form->AttachMenu(this);
}

void TMainMenu::ToggleKeyboardMode()
{
    // The path of Alt pressed and released alone, which the menu bar watches on its window.
    // A key event of the Alt key itself reads its modifiers with Alt toggled: the press
    // made without modifiers reports Alt held, as the keyboard does.
    QKeyEvent altPressed(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::NoModifier);
    QCoreApplication::sendEvent(window(), &altPressed);
    QKeyEvent altReleased(QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier);
    QCoreApplication::sendEvent(window(), &altReleased);
}

TMenuItem::TMenuItem(TMainMenu* menuBar, const TControlDesign& design)
    : QAction(design.Caption, menuBar)
{
    setMenu(new QMenu(menuBar));
    menuBar->addAction(this);
}

TMenuItem::TMenuItem(TMenuItem* menu, const TControlDesign& design)
    : QAction(design.Caption, menu)
{
    menu->menu()->addAction(this);
    if (design.OnClick) {
        connect(this, &QAction::triggered, this, Dispatched(this, design.OnClick));
    }
}
