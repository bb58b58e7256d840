#!/usr/bin/env python3
"""End-to-end cases against the Windows build under Wine: kolvarin.exe on a private X server
(Xvfb) with a window manager (openbox), in a private Wine prefix, driven from outside with
xdotool. What Windows itself knows (owners, the top-most state, the message box's parts)
is read with window-inspector.exe in the same Wine session.

Usage: wine_e2e.py --program EXE --inspector EXE --template DIR [--path DIR]... CASE
       wine_e2e.py list
"""

import argparse
import contextlib
import os
import re
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
import wine_env  # noqa: E402
from e2e_desktop import DEADLINE, Desktop, E2EError, check, expect_equal, wait_until  # noqa: E402

MAIN = "Kolvarin Vers. 1.0"
PAUSE = 0.05  # between the steps of a mouse click, which Wine takes one by one
CASES = {}


def case(function):
    CASES[function.__name__.replace("_", "-")] = function
    return function


class WineDesktop(Desktop):
    """Xvfb with openbox (started as for the X lane) and a private Wine prefix; everything
    is ended on leaving. No accessibility bus: Windows programs do not speak AT-SPI."""

    REQUIRED_TOOLS = ["Xvfb", "openbox", "xdotool", "xprop", "import", "wine"]
    ACCESSIBILITY = False

    def __init__(self, template, dll_paths):
        super().__init__()
        self.template = template
        self.dll_paths = dll_paths
        self.prefix = None

    def _start(self):
        self.prefix = wine_env.private_prefix(self.template, self.dll_paths)
        self.env = self.prefix.__enter__()
        home = os.path.join(self.tmp, "home")
        os.makedirs(home)
        self.env["HOME"] = home
        self.env["XDG_CONFIG_HOME"] = os.path.join(home, ".config")
        self.env["XDG_CACHE_HOME"] = os.path.join(home, ".cache")
        self._start_display()

    def __exit__(self, exc_type, exc, tb):
        super().__exit__(exc_type, exc, tb)
        if self.prefix is not None:
            self.prefix.__exit__(exc_type, exc, tb)
        return False

    def spawn(self, name, argv, env=None):
        return self._spawn(name, argv, env=env)

    def wine(self, argv, timeout=None):
        return subprocess.run([wine_env.WINE, *argv], env=self.env, capture_output=True, text=True,
                              timeout=timeout or DEADLINE * 4, cwd=self.tmp)

    def end_session(self):
        """The end of the Windows session, as logging off sends it to every program."""
        result = self.wine(["wineboot", "--end-session"])
        check(result.returncode == 0, f"wineboot --end-session: {result.returncode} {result.stderr}")

    def run_reported(self, action, inspector=None):
        """Runs a check; its failure is printed with the program's output and, given the
        inspector, with what X and Windows showed at that moment. The exit status."""
        try:
            action()
        except E2EError as error:
            print(f"FAILED: {error}\n{self._state(inspector)}program output:\n{self.log('program')}",
                  file=sys.stderr)
            return 1
        return 0

    def _state(self, inspector):
        """The windows shown and who has the focus, in X's view and in Windows' view."""
        if inspector is None:
            return ""
        lines = []
        with contextlib.suppress(E2EError, OSError, subprocess.SubprocessError):
            active = self.run(["xdotool", "getactivewindow", "getwindowname"], check_status=False)
            lines.append(f"X active window: {active.strip()!r}")
            for row in inspector.windows():
                if row.get("visible") == "1":
                    lines.append("Windows: " + ", ".join(f"{key}={value}" for key, value in row.items()))
        return "".join(line + "\n" for line in lines)

    # --- X, as the player ------------------------------------------------------------

    def key(self, *keys):
        for key in keys:
            self.xdotool("key", "--delay", "30", key)
            time.sleep(PAUSE)

    def type(self, text):
        self.xdotool("type", "--delay", "40", "--", text)

    def click_at(self, x, y):
        # A separate move, press and release: Wine takes a combined click unreliably.
        self.xdotool("mousemove", "--sync", x, y)
        time.sleep(PAUSE)
        self.xdotool("mousedown", 1)
        time.sleep(PAUSE)
        self.xdotool("mouseup", 1)

    def _x_size(self, window):
        out = self.run(["xdotool", "getwindowgeometry", "--shell", str(window)], check_status=False)
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return values.get("WIDTH"), values.get("HEIGHT")

    def x_windows(self, title):
        """The program's shown windows titled `title`, without the application window, which
        has no area on Windows and which Wine maps as a 1 x 1 X window."""
        return [window for window in self.toplevels(title) if self._x_size(window) != ("1", "1")]

    def application_x_window(self):
        """The application window's X window, or None while there is not exactly one."""
        found = [window for window in self.toplevels("kolvarin") if self._x_size(window) == ("1", "1")]
        return found[0] if len(found) == 1 else None

    def x_window(self, title):
        return wait_until(lambda: (lambda found: found[0] if len(found) == 1 else None)(self.x_windows(title)),
                          f"the window {title!r} to be shown")

    def x_gone(self, title):
        wait_until(lambda: not self.x_windows(title), f"the window {title!r} to go")

    def wait_active(self, title):
        """Waits until the window manager has given the window the focus, so keys reach it."""
        window = self.x_window(title)
        wait_until(lambda: self.run(["xdotool", "getactivewindow"], check_status=False).strip() == str(window),
                   f"{title!r} to be the active window")
        return window

    def colours(self, window):
        """The share of the window's pixels, as the X server shows them, that are strongly red
        and that are orange or yellow: the system's error icon is red, its warning icon is not."""
        raw = subprocess.run(["import", "-window", str(window), "-depth", "8", "rgb:-"], env=self.env,
                             capture_output=True, timeout=DEADLINE, check=True).stdout
        count = len(raw) // 3
        red = yellow = 0
        for k in range(0, count * 3, 3):
            r, g, b = raw[k], raw[k + 1], raw[k + 2]
            if r > 160 and b < 90:
                if g < 90:
                    red += 1
                elif g > 110:
                    yellow += 1
        return red / max(count, 1), yellow / max(count, 1)

    def client_origin(self, window):
        # xwininfo's absolute place: xdotool's is off by the frame for a reparented window.
        return self.client_geometry(window)[:2]


class Inspector:
    """window-inspector.exe, run in the program's Wine session."""

    def __init__(self, desktop, exe):
        self.desktop = desktop
        self.exe = exe

    def _run(self, command):
        result = self.desktop.wine([self.exe, command])
        return result.returncode, result.stdout

    def windows(self):
        status, out = self._run("windows")
        check(status == 0, f"window-inspector windows failed: {out}")
        rows = []
        for line in out.splitlines():
            rows.append(dict(field.split("=", 1) for field in line.split("\t")))
        return rows

    def window(self, title):
        found = [row for row in self.windows() if row["title"] == title and row["visible"] == "1"]
        return found[0] if len(found) == 1 else None

    def foreground(self):
        found = [row["title"] for row in self.windows() if row["foreground"] == "1"]
        return found[0] if found else None

    def wait_foreground(self, title):
        wait_until(lambda: self.foreground() == title, f"{title!r} to be the foreground window")

    def box(self):
        status, out = self._run("box")
        if status != 0:
            return None
        return dict(line.split("=", 1) for line in out.splitlines() if "=" in line)

    def close_application(self):
        status, out = self._run("close-app")
        check(status == 0, f"window-inspector close-app failed: {out}")


# Wine's trace of a SetWindowPos call: the window, where it goes in the z-order, the flags.
SET_WINDOW_POS = re.compile(r"NtUserSetWindowPos hwnd (0x[0-9a-f]+), after (\S+), .* flags ([0-9a-f]+)")
HWND_TOPMOST = "0xffffffffffffffff"
SWP_NOSIZE_NOMOVE_NOACTIVATE = 0x13


class Program:
    def __init__(self, desktop, inspector, exe, trace_window_calls=False):
        self.desktop = desktop
        self.inspector = inspector
        env = desktop.base_env()
        if trace_window_calls:
            env["WINEDEBUG"] = "trace+win"  # Wine writes every SetWindowPos call to the output
        self.process = desktop.spawn("program", [wine_env.WINE, exe], env=env)

    def top_most_calls(self, hwnd):
        """The flags of every SetWindowPos call that put the window into the top-most band."""
        calls = []
        for match in SET_WINDOW_POS.finditer(self.desktop.log("program", whole=True)):
            if int(match.group(1), 16) == hwnd and match.group(2) == HWND_TOPMOST:
                calls.append(int(match.group(3), 16))
        return calls

    def expect_exit_ok(self):
        try:
            status = self.process.wait(DEADLINE)
        except subprocess.TimeoutExpired:
            raise E2EError(f"the program did not end; its output: {self.desktop.log('program')}") from None
        expect_equal(status, 0, f"exit status (output: {self.desktop.log('program')!r})")

    def wait_dialog(self, title):
        """Waits until the window manager has focused the window and Windows has made it
        the foreground window, so that keys reach it."""
        window = self.desktop.wait_active(title)
        self.inspector.wait_foreground(title)
        return window

    def confirm_start(self, balance=None):
        self.wait_dialog("Anfangssaldo")
        if balance is not None:
            self.desktop.type(str(balance))
        self.desktop.key("Tab", "Return")
        self.desktop.x_gone("Anfangssaldo")
        return self.wait_dialog(MAIN)

    def click_control(self, window, x, y):
        """Clicks at a point of the main window's client area (designed coordinates)."""
        left, top = self.desktop.client_origin(window)
        self.desktop.click_at(left + x, top + y)

    def menu(self, *keys):
        """Datei from the keyboard: F10 enters the menu bar, Return opens Datei on Beenden."""
        self.desktop.key("F10", "Return", *keys)


# The main window's buttons (client coordinates: menu bar 19, Panel3 at 8, 280).
VORDERGRUND = (8 + 8 + 37, 19 + 280 + 80 + 12)
HINTERGRUND = (8 + 88 + 37, 19 + 280 + 80 + 12)


# --- cases -------------------------------------------------------------------------------


@case
def startup(desktop, inspector, exe):
    """Start order and first focus; one task-list entry labelled with the application title;
    the failure report's caption, text, icon and button; the focus back afterwards."""
    program = Program(desktop, inspector, exe)
    program.wait_dialog("Anfangssaldo")
    # Wine shows the program's windows and gives the X side their properties one after the
    # other: each is waited for, none is read once.
    wanted = {MAIN, "Anfangssaldo", "kolvarin"}

    def shown():
        rows = [row for row in inspector.windows() if row["visible"] == "1"]
        return rows if wanted <= {row["title"] for row in rows} else None

    rows = wait_until(shown, f"the windows {sorted(wanted)} to be shown")
    by_title = {row["title"]: row for row in rows}
    # The application window carries the task-list entry: visible, unowned, no area.
    app = by_title["kolvarin"]
    check(app["class"] == "KolvarinApplication", f"no application window titled kolvarin: {rows}")
    expect_equal((app["owner"], app["width"], app["height"]), ("0", "0", "0"), "application window (owner, width, height)")
    # Its icon, MAINICON, as Wine hands it to the X task bar (another process cannot read
    # a window's class icon under Wine); the program's other windows stay off the task bar.
    entry = wait_until(desktop.application_x_window, "the application window's X window")

    def x_property(window, name, wanted_text):
        out = desktop.run(["xprop", "-id", str(window), name], check_status=False)
        return out if wanted_text in out else None

    wait_until(lambda: x_property(entry, "_NET_WM_ICON", "Icon (32 x 32)"),
               "the task-list entry to show a 32 x 32 icon")
    main_x = desktop.x_window(MAIN)
    wait_until(lambda: x_property(main_x, "_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR"),
               "the main window to be kept off the task bar")
    # Every other window is owned, so none has a task-list entry of its own.
    expect_equal(by_title[MAIN]["owner_title"], "kolvarin", "owner of the main window")
    unowned = [row["title"] for row in rows if row["owner"] == "0" and row["toolwindow"] == "0"]
    expect_equal(unowned, ["kolvarin"], "windows that would have a task-list entry")

    # "abc" replaces the selected "100"; OK reports the failure in the system's message box.
    desktop.type("abc")
    desktop.key("Tab", "Return")
    box = wait_until(inspector.box, "the error box")
    expect_equal({key: box[key] for key in ("caption", "text", "buttons", "owner_class")},
                 {"caption": "kolvarin", "text": "'abc' ist kein gültiger Integerwert.", "buttons": "1",
                  "owner_class": "KolvarinApplication"}, "the error box")
    # The error icon, as drawn: red, without the orange of a warning.
    box_window = program.wait_dialog("kolvarin")
    red, yellow = wait_until(lambda: (lambda c: c if c[0] > 0.01 else None)(desktop.colours(box_window)),
                             "the error box's icon to be drawn")
    check(yellow < 0.002, f"the error box's icon is not the error icon (red {red:.3f}, yellow {yellow:.3f})")
    enabled = {row["title"]: row["enabled"] for row in inspector.windows() if row["visible"] == "1"}
    expect_equal((enabled[MAIN], enabled["Anfangssaldo"]), ("0", "0"), "main window and Anfangssaldo enabled under the box")
    desktop.key("Return")
    wait_until(lambda: inspector.box() is None, "the error box to close")
    # Anfangssaldo is still open, in front, and takes input again: a valid balance closes it.
    program.wait_dialog("Anfangssaldo")
    desktop.key("shift+Tab")
    desktop.type("200")
    desktop.key("Tab", "Return")
    desktop.x_gone("Anfangssaldo")
    program.wait_dialog(MAIN)
    desktop.key("alt+F4")
    program.expect_exit_ok()


@case
def worked_example(desktop, inspector, exe):
    """The worked example typed in: the target notice comes with the eleventh coup, not before."""
    program = Program(desktop, inspector, exe)
    program.confirm_start()
    for number in [5, 17, 23, 0, 32, 11, 8, 14, 17, 9]:
        desktop.type(str(number))
        desktop.key("Return")
    # Numbers are taken in order: a box titled kolvarin would show a rejected one.
    desktop.type("9")
    desktop.key("Return")
    program.wait_dialog("Gewinnziel")
    check(not desktop.x_windows("kolvarin"), "an error box opened during the example")
    # Its close box only closes it; the next coup above the target brings it again.
    desktop.key("alt+F4")
    desktop.x_gone("Gewinnziel")
    program.wait_dialog(MAIN)
    desktop.type("20")
    desktop.key("Return")
    program.wait_dialog("Gewinnziel")
    desktop.key("Return")  # Beenden has the focus
    program.expect_exit_ok()


@case
def window_order(desktop, inspector, exe):
    """Vordergrund through SetWindowPos with HWND_TOPMOST and the described flags; a modal
    window and the error box take the top-most place away while they are open, and it
    comes back when they close. Wine loses the top-most state of a window that owns other
    windows (the main window owns the hidden dialogs) right after the call, so the calls
    are read from Wine's trace rather than the state from Windows."""
    program = Program(desktop, inspector, exe, trace_window_calls=True)
    main = program.confirm_start()
    hwnd = int(inspector.window(MAIN)["window"], 16)

    def geometry():
        return desktop.xdotool("getwindowgeometry", main)

    def calls():
        return program.top_most_calls(hwnd)

    def expect_new_call(before, what):
        wait_until(lambda: len(calls()) > before, what)
        expect_equal(calls()[-1], SWP_NOSIZE_NOMOVE_NOACTIVATE, "the flags of SetWindowPos")
        return len(calls())

    before = geometry()
    check(not calls(), "the main window was put into the top-most band at start")
    program.click_control(main, *VORDERGRUND)
    count = expect_new_call(0, "SetWindowPos(HWND_TOPMOST) after Vordergrund")
    program.menu("Down", "Return")
    program.wait_dialog("Gewinn + Verlust")
    expect_equal(len(calls()), count, "top-most calls while Gewinn + Verlust is open")
    desktop.key("alt+F4")
    desktop.x_gone("Gewinn + Verlust")
    count = expect_new_call(count, "the top-most place back after Gewinn + Verlust")
    program.wait_dialog(MAIN)

    program.click_control(main, 59 + 16, 19 + 8 + 10)  # Eingabe
    desktop.type("x")
    desktop.key("Return")
    wait_until(inspector.box, "the error box")
    expect_equal(len(calls()), count, "top-most calls while the error box is open")
    desktop.key("Return")
    wait_until(lambda: inspector.box() is None, "the error box to close")
    count = expect_new_call(count, "the top-most place back after the error box")
    program.wait_dialog(MAIN)

    program.click_control(main, *HINTERGRUND)
    program.wait_dialog(MAIN)
    expect_equal(len(calls()), count, "top-most calls after Hintergrund")
    expect_equal(geometry(), before, "the main window's place and size")
    desktop.key("alt+F4")
    program.expect_exit_ok()


@case
def exit_menu(desktop, inspector, exe):
    """Datei > Beenden, then Beenden in the quit confirmation."""
    program = Program(desktop, inspector, exe)
    program.confirm_start()
    program.menu("Return")
    program.wait_dialog("Beenden?")
    desktop.key("Return")  # Beenden has the focus at the first opening
    program.expect_exit_ok()


@case
def exit_task_list(desktop, inspector, exe):
    """The close command of the task-list entry, as the shell sends it to the application window."""
    program = Program(desktop, inspector, exe)
    program.confirm_start()
    inspector.close_application()
    program.expect_exit_ok()


@case
def exit_session_dialog(desktop, inspector, exe):
    """The end of the Windows session while the starting balance window is open."""
    program = Program(desktop, inspector, exe)
    program.wait_dialog("Anfangssaldo")
    desktop.end_session()
    program.expect_exit_ok()


@case
def exit_session_error_box(desktop, inspector, exe):
    """The end of the Windows session while the error box is open."""
    program = Program(desktop, inspector, exe)
    program.confirm_start()
    desktop.type("abc")
    desktop.key("Return")
    wait_until(inspector.box, "the error box")
    desktop.end_session()
    program.expect_exit_ok()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program")
    parser.add_argument("--inspector")
    parser.add_argument("--template")
    parser.add_argument("--path", action="append", default=[])
    parser.add_argument("case")
    args = parser.parse_args()
    if args.case == "list":
        print("\n".join(CASES))
        return 0
    with WineDesktop(args.template, args.path) as desktop:
        inspector = Inspector(desktop, args.inspector)
        return desktop.run_reported(lambda: CASES[args.case](desktop, inspector, args.program), inspector)


if __name__ == "__main__":
    sys.exit(main())
