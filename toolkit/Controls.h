// The controls the windows are built from: labels, entry fields, buttons, panels and menus.
#pragma once

#include "Colors.h"
#include "Design.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

class TForm;

// What every control that takes part in the tab order has in common.
class TControl {
public:
    explicit TControl(int tabOrder)
        : TabOrder(tabOrder)
    {
    }
    virtual ~TControl() = default;
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;
    TControl(TControl&&) = delete;
    TControl& operator=(TControl&&) = delete;

    const int TabOrder;
};

class TLabel : public QLabel {
public:
    TLabel(QWidget* parent, const TControlDesign& design);

    void SetCaption(const QString& caption);
    [[nodiscard]] QString Caption() const { return text(); }
    void SetFontColor(TColor color);
    [[nodiscard]] TColor FontColor() const { return fontColor_; }
    [[nodiscard]] bool AutoSize() const { return autoSize_; }

private:
    void FitToText();

    TColor fontColor_ = clWindowText;
    bool autoSize_;
};

class TEdit : public QLineEdit, public TControl {
public:
    TEdit(QWidget* parent, const TControlDesign& design);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // The selection (or the cursor) as the focus left for another window or the menu bar;
    // it comes back with the focus.
    int keptSelectionStart_ = -1;
    int keptSelectionLength_ = 0;
};

class TButton : public QPushButton, public TControl {
public:
    TButton(QWidget* parent, const TControlDesign& design);

    void SetCaption(const QString& caption) { setText(caption); }
    [[nodiscard]] QString Caption() const { return text(); }
};

// A container with a raised one-pixel bevel; its controls follow it in the tab order.
class TPanel : public QFrame, public TControl {
public:
    TPanel(QWidget* parent, const TControlDesign& design);
};

class TMainMenu : public QMenuBar {
public:
    explicit TMainMenu(TForm* form);

    // Enters the bar from the keyboard, its first menu highlighted, or leaves it again.
    void ToggleKeyboardMode();
};

// A menu of the menu bar (when its parent is the TMainMenu) or a command of a menu.
class TMenuItem : public QAction {
public:
    TMenuItem(TMainMenu* menuBar, const TControlDesign& design);
    TMenuItem(TMenuItem* menu, const TControlDesign& design);
};

// The parent widget a control is placed in: a window's client area, or a panel.
QWidget* ClientOf(QWidget* parent);
