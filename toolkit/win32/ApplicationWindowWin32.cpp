// The application window: a window without area on the screen that owns every window of
// the program, so that the program has one task-list entry, labelled with the application
// title and showing the icon resource MAINICON. It hands its activation on to the window
// the player was using, and it takes the task-list entry's close command and the end of
// the Windows session as the quit request.
#include "NativeWindows.h"
#include "Platform.h"

#include "Application.h"
#include "Form.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QPointer>
#include <QWidget>

namespace {

constexpr UINT ActivateFormMessage = WM_APP + 1;
HWND applicationWindow = nullptr;

// The window that takes over the activation: the modal window that is open, else the
// program's focused window, else the main window.
void ActivateFocusedForm()
{
    if (Application == nullptr) {
        return;
    }
    QWidget* target = QApplication::activeModalWidget();
    if (target == nullptr) {
        target = Application->FocusedForm() != nullptr ? Application->FocusedForm() : Application->MainForm();
    }
    if (target != nullptr && target->isVisible()) {
        SetActiveWindow(WindowHandleOf(target));
    }
}

// The quit request at the end of the session, whatever window is open; an open error
// box is closed as if its button had been pressed, so that its event loop ends too.
void EndOfSession()
{
    if (Application != nullptr) {
        Application->Terminate();
    }
    if (const HWND box = OpenErrorBox()) {
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    }
}

LRESULT CALLBACK ApplicationWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE && HIWORD(wParam) == 0) {
            PostMessageW(window, ActivateFormMessage, 0, 0); // once the activation is complete
        }
        return 0;
    case ActivateFormMessage:
        ActivateFocusedForm();
        return 0;
    case WM_CLOSE: // the task-list entry's close command: as the main window's close box
        if (Application != nullptr && Application->MainForm() != nullptr
            && Application->TakesInput(Application->MainForm())) {
            Application->MainForm()->Close();
        }
        return 0;
    case WM_QUERYENDSESSION:
        return TRUE; // the end of the session is never refused
    case WM_ENDSESSION:
        if (wParam != FALSE) {
            EndOfSession();
        }
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

// Qt makes a window without a parent an unowned one each time it shows it: the main
// window is given to the application window again as it is being shown, before the
// shell decides on its task-list entry.
class MainWindowOwner : public QAbstractNativeEventFilter {
public:
    explicit MainWindowOwner(QWidget* mainWindow)
        : mainWindow_(mainWindow)
    {
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/) override
    {
        if (eventType != "windows_generic_MSG" || mainWindow_ == nullptr) {
            return false;
        }
        const auto* msg = static_cast<const MSG*>(message);
        if (msg->message == WM_SHOWWINDOW && msg->wParam != FALSE && msg->hwnd == WindowHandleOf(mainWindow_)) {
            SetWindowLongPtrW(msg->hwnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(applicationWindow));
        } else if (msg->message == WM_ENDSESSION && msg->wParam != FALSE) {
            EndOfSession();
        }
        return false;
    }

private:
    QPointer<QWidget> mainWindow_;
};

} // namespace

HWND ApplicationWindowHandle()
{
    return applicationWindow;
}

void AttachApplicationWindow(QWidget* mainWindow, const QString& title, const QIcon& /*icon*/)
{
    if (!OnNativeWindows() || applicationWindow != nullptr) {
        return;
    }
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = ApplicationWindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = L"KolvarinApplication";
    windowClass.hIcon = static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
    windowClass.hIconSm = static_cast<HICON>(
        LoadImageW(instance, L"MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    RegisterClassExW(&windowClass);
    // No area on the screen; placed in the middle of the primary screen, where minimising
    // and restoring through the task list animates.
    const int x = GetSystemMetrics(SM_CXSCREEN) / 2;
    const int y = GetSystemMetrics(SM_CYSCREEN) / 2;
    applicationWindow = CreateWindowExW(0, windowClass.lpszClassName, reinterpret_cast<LPCWSTR>(title.utf16()),
        WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX, x, y, 0, 0, nullptr, nullptr, instance,
        nullptr);
    if (applicationWindow == nullptr) {
        return; // the main window keeps a task-list entry of its own
    }
    ShowWindow(applicationWindow, SW_SHOWNA);
    static MainWindowOwner owner(mainWindow);
    qApp->installNativeEventFilter(&owner);
    SetWindowLongPtrW(WindowHandleOf(mainWindow), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(applicationWindow));
}
