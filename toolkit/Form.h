// The form base: a top-level window placed by its outer frame, with the classic
// modal showing, closing, focus memory and tab order.
#pragma once

#include "Design.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

class QEventLoop;
class TButton;
class TMainMenu;

// Classic frame metrics at 96 dpi: the designed outer size less these is the client area.
inline constexpr int FrameBorder = 4;
inline constexpr int CaptionHeight = 19;
inline constexpr int MenuBarHeight = 19;

class TForm : public QWidget {
public:
    explicit TForm(const TFormDesign& design);
    ~TForm() override;
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;
    TForm(TForm&&) = delete;
    TForm& operator=(TForm&&) = delete;

    // Posted when the focus has entered the window from another window or none: runs OnActivate.
    static constexpr QEvent::Type ActivateEvent = static_cast<QEvent::Type>(QEvent::User + 1);

    // Shows the window modally and returns when it has been closed.
    void ShowModal();
    // A close request: ends the modal showing once the current handler has returned;
    // on the main window it is the quit request.
    void Close();
    // Shows the window at its designed place, or raises it when it is visible.
    void Show();

    [[nodiscard]] QWidget* ClientArea() const { return clientArea_; }
    [[nodiscard]] const TFormDesign& Design() const { return design_; }
    [[nodiscard]] bool IsShownModally() const { return modalLoop_ != nullptr; }
    [[nodiscard]] TButton* DefaultButton() const { return defaultButton_; }

    // Tab order, in the window's focus chain; the first entry gets the focus at the first activation.
    [[nodiscard]] QList<QWidget*> TabCycle() const;

    // Called once its controls exist: builds the focus chain.
    void Loaded();

    // Used by the toolkit's controls.
    void SetDefaultButton(TButton* button) { defaultButton_ = button; }
    // The menu bar spans the top of the window at every size; the client area lies below it.
    void AttachMenu(TMainMenu* menuBar);
    // Enter without modifiers: clicks the focused button, else the default button.
    void PressEnter();
    // The control of the client area that has the focus, or had it last: never the menu bar.
    [[nodiscard]] QWidget* LastFocusedControl() const;
    // Told of every change of the focus inside the window.
    void NoteFocus(QWidget* control);
    // Gives the focus to the control that last had it, or to the first one.
    void RestoreFocus();
    // Keeps the window above all other windows, through the window-order call.
    void SetTopMost(bool topMost);
    [[nodiscard]] bool TopMost() const { return topMost_; }
    void ApplyTopMost();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void EndModal();
    void PlaceClientArea();

    TFormDesign design_;
    QWidget* clientArea_;
    TMainMenu* menuBar_ = nullptr;
    QPointer<QWidget> focusedControl_;
    TButton* defaultButton_ = nullptr;
    QEventLoop* modalLoop_ = nullptr;
    bool closeRequested_ = false;
    bool everActive_ = false;
    bool topMost_ = false;
};
