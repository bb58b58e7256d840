// The application object: title, icon, the window set, the quit request, the
// failure report and the bookkeeping of modal windows.
#pragma once

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>

#include <exception>
#include <vector>

class TForm;

class TApplication : public QObject {
public:
    // Needs the QApplication; derives the title from the running program file.
    TApplication();
    // Destroys the windows, the last created first.
    ~TApplication() override;
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;
    TApplication(TApplication&&) = delete;
    TApplication& operator=(TApplication&&) = delete;

    // Creates a window, hidden; the first one created is the main window.
    template <class Form> void CreateForm(Form*& reference)
    {
        auto* form = new Form();
        reference = form;
        AddForm(form);
    }

    // Shows the main window and runs the event loop until the quit request has been taken up;
    // returns the program's exit status.
    int Run();
    // The quit request: every event loop ends once the handler that made it has returned.
    void Terminate();

    [[nodiscard]] bool Terminated() const { return terminated_; }
    [[nodiscard]] const QString& Title() const { return title_; }
    [[nodiscard]] const QIcon& Icon() const { return icon_; }
    [[nodiscard]] TForm* MainForm() const { return mainForm_; }
    [[nodiscard]] const std::vector<TForm*>& Forms() const { return forms_; }

    // The program's focused window: changes when the focus enters another of its windows.
    [[nodiscard]] TForm* FocusedForm() const { return focusedForm_; }
    // How many modal windows and error boxes are open.
    [[nodiscard]] int ModalDepth() const { return modalDepth_; }

    // The failure report for an exception that left an event handler.
    void HandleException(const std::exception_ptr& error) noexcept;
    // Shows the error box with the message, a "." appended after a letter or digit.
    void ShowException(const QString& message);

    // A window behind a modal window or error box takes no input.
    [[nodiscard]] bool TakesInput(const TForm* form) const;
    // The focus entered the window: a change of the focused window runs its OnActivate.
    void FormActivated(TForm* form);

    // For the span of a modal window or error box: the other windows take no input,
    // a top-most main window gives up its place, and the program's focused window
    // and its focused control come back afterwards.
    class ModalScope {
    public:
        ModalScope(TApplication& app, TForm* modalForm);
        ~ModalScope();
        ModalScope(const ModalScope&) = delete;
        ModalScope& operator=(const ModalScope&) = delete;
        ModalScope(ModalScope&&) = delete;
        ModalScope& operator=(ModalScope&&) = delete;

    private:
        TApplication& app_;
        TForm* previousModal_;
        QPointer<TForm> focusedForm_;
        QPointer<QWidget> focusedControl_;
    };

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AddForm(TForm* form);

    QString title_;
    QIcon icon_;
    std::vector<TForm*> forms_;
    TForm* mainForm_ = nullptr;
    TForm* focusedForm_ = nullptr;
    TForm* modalForm_ = nullptr; // the open modal window; null for none or the error box
    int modalDepth_ = 0;
    bool terminated_ = false;
};

// The one application object of the run.
extern TApplication* Application;
