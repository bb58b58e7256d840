// What Windows itself knows about the program's windows, for the end-to-end tests under
// Wine, which drive the program from outside with xdotool. Runs in the same Wine session
// as the program and prints one line per fact, "key=value".
//
//   window-inspector windows   every top-level window: title, class, owner, visible,
//                              enabled, top-most, foreground, size; the foreground window
//   window-inspector box       the open message box: caption, text, owner and buttons
//                              (its icon is read from the screen by the test)
//   window-inspector close-app the task-list entry's close command on the application window
//   window-inspector controls  the controls of every visible dialog (an installer's pages):
//                              dialog, class, text, visible, checked
#include "Utf8.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string TextOf(HWND window)
{
    wchar_t buffer[512] = {};
    DWORD_PTR length = 0;
    // Across processes: WM_GETTEXT, with a time limit so a hanging program cannot hang us.
    if (SendMessageTimeoutW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG, 5000, &length)
        == 0) {
        return "?";
    }
    return Utf8(std::wstring(buffer, length));
}

std::string ClassOf(HWND window)
{
    wchar_t buffer[256] = {};
    const int length = GetClassNameW(window, buffer, 256);
    return Utf8(std::wstring(buffer, static_cast<std::size_t>(length > 0 ? length : 0)));
}

std::string Handle(HWND window)
{
    if (window == nullptr) {
        return "0";
    }
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%p", static_cast<void*>(window));
    return buffer;
}

std::vector<HWND> TopLevelWindows()
{
    std::vector<HWND> windows;
    EnumWindows(
        [](HWND window, LPARAM list) -> BOOL {
            // Win32 hands the callback's data over as an integer.
            // NOLINTNEXTLINE(performance-no-int-to-ptr)
            reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    return windows;
}

int ListWindows()
{
    const HWND foreground = GetForegroundWindow();
    for (const HWND window : TopLevelWindows()) {
        const std::string className = ClassOf(window);
        // Only the program's own windows: Qt's and the application window.
        if (className.rfind("Qt", 0) != 0 && className != "KolvarinApplication" && className != "#32770") {
            continue;
        }
        const HWND owner = GetWindow(window, GW_OWNER);
        RECT rect{};
        GetWindowRect(window, &rect);
        const LONG_PTR exStyle = GetWindowLongPtrW(window, GWL_EXSTYLE);
        std::printf("window=%s\ttitle=%s\tclass=%s\towner=%s\towner_title=%s\tvisible=%d\tenabled=%d\t"
                    "topmost=%d\tforeground=%d\ttoolwindow=%d\tappwindow=%d\twidth=%ld\theight=%ld\n",
            Handle(window).c_str(), TextOf(window).c_str(), className.c_str(), Handle(owner).c_str(),
            owner != nullptr ? TextOf(owner).c_str() : "", IsWindowVisible(window) != FALSE ? 1 : 0,
            IsWindowEnabled(window) != FALSE ? 1 : 0, (exStyle & WS_EX_TOPMOST) != 0 ? 1 : 0,
            window == foreground ? 1 : 0, (exStyle & WS_EX_TOOLWINDOW) != 0 ? 1 : 0,
            (exStyle & WS_EX_APPWINDOW) != 0 ? 1 : 0, rect.right - rect.left, rect.bottom - rect.top);
    }
    return 0;
}

HWND FindMessageBox()
{
    for (const HWND window : TopLevelWindows()) {
        if (ClassOf(window) == "#32770" && IsWindowVisible(window) != FALSE) {
            return window;
        }
    }
    return nullptr;
}

int DescribeBox()
{
    const HWND box = FindMessageBox();
    if (box == nullptr) {
        std::printf("box=none\n");
        return 1;
    }
    const HWND owner = GetWindow(box, GW_OWNER);
    // The message box's text is the static control 0xFFFF.
    const HWND textControl = GetDlgItem(box, 0xFFFF);
    int buttons = 0;
    std::string labels;
    for (HWND child = GetWindow(box, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        if (ClassOf(child) == "Button" && IsWindowVisible(child) != FALSE) {
            ++buttons;
            labels += (labels.empty() ? "" : "|") + TextOf(child);
        }
    }
    std::printf("box=%s\ncaption=%s\ntext=%s\nowner=%s\nowner_class=%"
                "s\nbuttons=%d\nlabels=%s\n",
        Handle(box).c_str(), TextOf(box).c_str(), textControl != nullptr ? TextOf(textControl).c_str() : "",
        owner != nullptr ? TextOf(owner).c_str() : "", owner != nullptr ? ClassOf(owner).c_str() : "", buttons,
        labels.c_str());
    return 0;
}

int CloseApplication()
{
    const HWND window = FindWindowW(L"KolvarinApplication", nullptr);
    if (window == nullptr) {
        std::printf("application window not found\n");
        return 1;
    }
    // What the task bar does for its entry's close command.
    PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    return 0;
}

// A control's caption as the system keeps it: no message to a program that may be busy.
// On one line: a multi-line label's line ends as blanks.
std::string CaptionOf(HWND control)
{
    wchar_t buffer[512] = {};
    const int length = GetWindowTextW(control, buffer, 512);
    std::string text = Utf8(std::wstring(buffer, static_cast<std::size_t>(length > 0 ? length : 0)));
    for (char& character : text) {
        if (character == '\r' || character == '\n' || character == '\t') {
            character = ' ';
        }
    }
    return text;
}

int ListControls()
{
    for (const HWND dialog : TopLevelWindows()) {
        if (ClassOf(dialog) != "#32770" || IsWindowVisible(dialog) == FALSE) {
            continue;
        }
        std::vector<HWND> controls;
        EnumChildWindows(
            dialog,
            [](HWND control, LPARAM list) -> BOOL {
                // NOLINTNEXTLINE(performance-no-int-to-ptr)
                reinterpret_cast<std::vector<HWND>*>(list)->push_back(control);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&controls));
        const std::string title = CaptionOf(dialog);
        for (const HWND control : controls) {
            const bool button = ClassOf(control) == "Button";
            DWORD_PTR checked = BST_UNCHECKED;
            if (button) {
                SendMessageTimeoutW(control, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 1000, &checked);
            }
            std::printf("dialog=%s\tclass=%s\ttext=%s\tvisible=%d\tchecked=%d\n", title.c_str(),
                ClassOf(control).c_str(), CaptionOf(control).c_str(), IsWindowVisible(control) != FALSE ? 1 : 0,
                button && checked == BST_CHECKED ? 1 : 0);
        }
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "windows") {
        return ListWindows();
    }
    if (command == "box") {
        return DescribeBox();
    }
    if (command == "close-app") {
        return CloseApplication();
    }
    if (command == "controls") {
        return ListControls();
    }
    std::fprintf(stderr, "usage: window-inspector windows|box|close-app|controls\n");
    return 2;
}
