"""Runs the real program on a private display server with a real window manager.

One session per test run: a display server (here Xvfb on a free display with openbox;
e2e_wayland.py has the Wayland one), a private D-Bus session bus with the accessibility
bus on it, and a private XDG runtime and home directory. The program is driven from
outside like a player would, and what it shows is read through AT-SPI. Everything
started here is stopped again on leaving the session, also when a test fails.
"""

import contextlib
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time


def _load_factor():
    """How many times over the machine's cores are busy (at least 1): on a loaded machine
    every step takes longer, and the deadlines grow with it."""
    try:
        load = os.getloadavg()[0]
    except OSError:
        return 1.0
    return max(1.0, load / (os.cpu_count() or 1))


# Generous deadlines: the sanitizer build and a loaded machine are slow. A wait that
# runs out is a failure; a wait never stands in for an assertion.
DEADLINE = float(os.environ.get("KOLVARIN_E2E_DEADLINE", "30")) * _load_factor()
POLL = 0.02

AT_SPI_BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"


class E2EError(AssertionError):
    pass


def wait_until(predicate, what, timeout=None):
    """Polls predicate until it returns something truthy; returns that value."""
    allowed = DEADLINE if timeout is None else timeout
    deadline = time.monotonic() + allowed
    last_error = None
    while True:
        try:
            value = predicate()
            if value:
                return value
        except E2EError:
            raise
        except Exception as error:  # the program may be between two states
            last_error = error
        if time.monotonic() > deadline:
            detail = f" (last error: {last_error!r})" if last_error else ""
            raise E2EError(f"timed out after {allowed:.0f} s waiting for {what}{detail}")
        time.sleep(POLL)


def check(condition, message):
    if not condition:
        raise E2EError(message)


def expect_equal(actual, expected, what):
    if actual != expected:
        raise E2EError(f"{what}: expected {expected!r}, got {actual!r}")


def _atspi():
    # Imported late: libatspi reads the session bus address once, at its first use.
    import gi

    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi

    return Atspi


class Session(contextlib.AbstractContextManager):
    """What every display server's session has: processes, buses, logs and tear-down.

    A display server's session adds _start_display, the driving (key, type, click_at) and
    the window manager's view (toplevels, active_window, close_window, expect_in_front,
    capture), each with the same meaning on every display server.
    """

    REQUIRED_TOOLS = ["dbus-daemon", "dbus-send"]
    PLATFORM = None  # Qt's platform plugin for the program
    MANAGER = None  # the window manager's log name, shown when a case fails
    ACCESSIBILITY = True  # whether the session has the accessibility bus

    def __init__(self):
        missing = [tool for tool in self.REQUIRED_TOOLS if shutil.which(tool) is None]
        if self.ACCESSIBILITY and not os.access(AT_SPI_BUS_LAUNCHER, os.X_OK):
            missing.append(AT_SPI_BUS_LAUNCHER)
        if missing:
            raise E2EError("missing tools (scripts/install-dependencies test): " + ", ".join(missing))
        self._processes = []  # (name, Popen), stopped in reverse order
        self.tmp = tempfile.mkdtemp(prefix="kolvarin-e2e-")
        self.env = {}
        self.Atspi = None

    # --- start-up -----------------------------------------------------------------

    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self.__exit__(*sys.exc_info())
            raise
        return self

    def _spawn(self, name, argv, pass_fds=(), env=None):
        log = open(os.path.join(self.tmp, name + ".log"), "wb")
        process = subprocess.Popen(
            argv,
            stdin=subprocess.DEVNULL,
            stdout=log,
            stderr=subprocess.STDOUT,
            pass_fds=pass_fds,
            env=env if env is not None else self.base_env(),
            start_new_session=True,  # own process group: stopping it reaches its children
        )
        log.close()
        self._processes.append((name, process))
        return process

    def _read_fd_line(self, fd, what, process):
        data = b""
        deadline = time.monotonic() + DEADLINE
        try:
            while not data.endswith(b"\n"):
                remaining = deadline - time.monotonic()
                check(remaining > 0 and process.poll() is None, f"{what} did not start: {self.log(what)}")
                ready, _, _ = select.select([fd], [], [], remaining)
                if ready:
                    chunk = os.read(fd, 256)
                    check(chunk, f"{what} closed its pipe: {self.log(what)}")
                    data += chunk
        finally:
            os.close(fd)
        return data.decode().strip()

    def _start(self):
        runtime = os.path.join(self.tmp, "runtime")
        home = os.path.join(self.tmp, "home")
        os.makedirs(runtime, mode=0o700)
        os.makedirs(home, mode=0o700)
        # Nothing from the caller's desktop: settings, caches and runtime files live in tmp.
        # The locale is C.UTF-8 unless KOLVARIN_E2E_LANG names another (with LOCPATH, the
        # folder of a locale the tests made themselves).
        locale = os.environ.get("KOLVARIN_E2E_LANG", "C.UTF-8")
        self.env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": home,
            "XDG_RUNTIME_DIR": runtime,
            "LANG": locale,
            "LC_ALL": locale,
        }
        for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "LOCPATH"):
            if name in os.environ:
                self.env[name] = os.environ[name]
        # A locale that cannot be loaded would leave the program in C in silence, and the
        # German cases would check nothing.
        if locale not in ("C", "C.UTF-8", "POSIX"):
            probe = subprocess.run([sys.executable, "-c", "import locale; locale.setlocale(locale.LC_ALL, '')"],
                                   env=self.env, capture_output=True, text=True)
            if probe.returncode != 0:
                raise RuntimeError(f"the locale {locale} cannot be loaded (LOCPATH={self.env.get('LOCPATH')}): "
                                   f"{probe.stderr.strip()}")
        self._start_display()

        read_end, write_end = os.pipe()
        bus = self._spawn(
            "dbus-daemon",
            ["dbus-daemon", "--session", "--nofork", "--nopidfile", f"--print-address={write_end}",
             f"--address=unix:dir={runtime}"],
            pass_fds=(write_end,),
        )
        os.close(write_end)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self._read_fd_line(read_end, "dbus-daemon", bus)

        self._spawn("at-spi-bus-launcher", [AT_SPI_BUS_LAUNCHER, "--launch-immediately"])
        os.environ.update(self.env)
        Atspi = _atspi()
        Atspi.init()
        self.Atspi = Atspi
        # The accessibility bus is up, and its registry answers, before the program starts.
        wait_until(self._a11y_bus_up, "the accessibility bus")
        self.desktop = Atspi.get_desktop(0)
        wait_until(lambda: self.desktop.get_child_count() >= 0, "the accessibility registry")
        # Labels change without fail-safe events: read every value afresh from the program.
        self.desktop.set_cache_mask(Atspi.Cache.NONE)

    def _discard(self, process):
        self.stop(process)
        self._processes = [(n, p) for n, p in self._processes if p is not process]

    def _a11y_bus_up(self):
        out = subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
             "org.a11y.Bus.GetAddress"],
            env=self.base_env(), capture_output=True, text=True, timeout=DEADLINE,
        )
        return out.returncode == 0 and "unix:" in out.stdout

    def base_env(self):
        return dict(self.env)

    def failure_report(self):
        """What the display showed, for a failing case (the logs are printed at the end)."""
        try:
            return self.describe()
        except Exception as error:  # the session itself may be what failed
            return f"(the windows could not be listed: {error!r})\n"

    def log(self, name, whole=False):
        """The end of what the process wrote (all of it if whole)."""
        try:
            with open(os.path.join(self.tmp, name + ".log"), errors="replace") as log:
                text = log.read()
                return text if whole else text[-4000:]
        except OSError:
            return ""

    # --- tear-down ----------------------------------------------------------------

    def stop(self, process, timeout=5):
        # The group leader is left unreaped until its whole group has been killed: while it
        # is a zombie its id cannot be taken by a process group of another test running
        # beside this one, so the group kill reaches only what this desktop started.
        if process.returncode is None:
            with contextlib.suppress(ProcessLookupError):
                os.killpg(process.pid, signal.SIGTERM)
            deadline = time.monotonic() + timeout
            while time.monotonic() < deadline:
                try:
                    if os.waitid(os.P_PID, process.pid, os.WEXITED | os.WNOHANG | os.WNOWAIT) is not None:
                        break
                except ChildProcessError:
                    break
                time.sleep(0.02)
            # Whatever is left of its group goes too (activated services, the tracee under strace).
            with contextlib.suppress(ProcessLookupError, PermissionError):
                os.killpg(process.pid, signal.SIGKILL)
        with contextlib.suppress(subprocess.TimeoutExpired):
            process.wait(timeout)

    def __exit__(self, exc_type, exc, tb):
        if exc_type is not None:
            for name, _process in self._processes:
                if name.startswith("program-") or name == self.MANAGER:
                    print(f"--- {name} output:\n{self.log(name)}")
        for _name, process in reversed(self._processes):
            self.stop(process)
        self._processes.clear()
        if exc_type is not None and os.environ.get("KOLVARIN_E2E_KEEP"):
            print(f"kept {self.tmp}")
        else:
            shutil.rmtree(self.tmp, ignore_errors=True)
        return False

    # --- driving and the window manager's view --------------------------------------

    def run(self, argv, check_status=True):
        out = subprocess.run(argv, env=self.base_env(), capture_output=True, text=True, timeout=DEADLINE)
        if check_status and out.returncode != 0:
            raise E2EError(f"{' '.join(argv)} failed ({out.returncode}): {out.stderr.strip()}")
        return out.stdout

    def toplevel(self, title):
        """The window manager's handle of the shown window titled exactly `title`."""
        return wait_until(lambda: (self.toplevels(title) or [None])[0], f"window {title!r} on the screen")

    def screen_point(self, program, accessible, x, y):
        """Where the program's point (x, y) of `accessible` lies on the screen."""
        return x, y

    def red_pixels(self, window):
        """How many strongly red pixels the window shows (the critical icon is red)."""
        return count_red(self.capture(window))


def count_red(raw):
    """Strongly red pixels in packed 8-bit RGB data."""
    return sum(1 for i in range(0, len(raw) - 2, 3) if raw[i] > 170 and raw[i + 1] < 90 and raw[i + 2] < 90)


class Desktop(Session):
    """Xvfb on a free display with openbox; driven with xdotool and wmctrl."""

    REQUIRED_TOOLS = [*Session.REQUIRED_TOOLS, "Xvfb", "openbox", "xdotool", "wmctrl", "xprop", "xwininfo", "xsm",
                      "iceauth"]
    PLATFORM = "xcb"
    MANAGER = "openbox"

    def _start_display(self):
        given_up = []
        for attempt in range(1, 6):
            reason = self._start_x_server()
            if reason is None:
                print(f"X server: display {self.display} (attempt {attempt})", flush=True)
                return
            # Every attempt is told, each with its own cause: the last one alone may hide the first.
            line = f"attempt {attempt}: display {self.display or '(none)'} given up: {reason}"
            print(line, flush=True)
            given_up.append(line)
            time.sleep(0.2 * attempt)
        raise E2EError("no X server of our own could be started:\n" + "\n".join(given_up))

    def _start_x_server(self):
        """Starts Xvfb and openbox on it; None when both run, else why the attempt was given up."""
        self.display = None
        read_end, write_end = os.pipe()
        # -displayfd: the server takes the first display number whose sockets are free and
        # tells it once it accepts connections. -noreset: by default the server resets when
        # its last client leaves, and drops every connection still being set up at that
        # moment; the check below and the polling for openbox each connect and leave, so
        # openbox's own connection could be dropped ("Failed to open the display").
        xvfb = self._spawn(
            "Xvfb",
            ["Xvfb", "-displayfd", str(write_end), "-noreset", "-screen", "0", "1280x1024x24", "-dpi", "96",
             "-nolisten", "tcp"],
            pass_fds=(write_end,),
        )
        os.close(write_end)
        try:
            self.display = ":" + self._read_fd_line(read_end, "Xvfb", xvfb)
        except E2EError as error:
            self._discard(xvfb)
            return str(error)
        self.env["DISPLAY"] = self.display
        # A fresh server has no window manager yet; then openbox takes it.
        if "window id" in self.xprop_root("_NET_SUPPORTING_WM_CHECK"):
            self._discard(xvfb)
            return "another server answers on this display (it has a window manager)"
        openbox = self._spawn("openbox", ["openbox", "--sm-disable"])
        try:
            wait_until(lambda: self._wm_up(openbox), "openbox to manage the screen")
        except E2EError as error:
            reason = f"{error}; Xvfb: {self.log('Xvfb')!r}; openbox: {self.log('openbox')!r}"
            self._discard(openbox)
            self._discard(xvfb)
            return reason
        return None

    def _wm_up(self, openbox):
        check(openbox.poll() is None, f"openbox ended: {self.log('openbox')}")
        return "window id" in self.xprop_root("_NET_SUPPORTING_WM_CHECK")

    # --- X ------------------------------------------------------------------------

    def xprop_root(self, prop):
        return self.run(["xprop", "-root", prop], check_status=False)

    def xdotool(self, *args):
        return self.run(["xdotool", *[str(a) for a in args]])

    def key(self, *keys):
        self.xdotool("key", "--delay", "30", *keys)

    def type(self, text):
        self.xdotool("type", "--delay", "30", "--", text)

    def click_at(self, x, y):
        self.xdotool("mousemove", "--sync", x, y)
        self.xdotool("click", 1)

    def toplevels(self, title):
        """Mapped X windows titled exactly `title` (the private display holds only the program)."""
        pattern = "^" + re.sub(r"([][.^$*+?(){}|\\])", r"\\\1", title) + "$"
        out = self.run(["xdotool", "search", "--onlyvisible", "--name", pattern], check_status=False)
        ids = [int(line) for line in out.split()]
        return [w for w in ids if self.run(["xdotool", "getwindowname", str(w)], False).strip() == title]

    IDENTITY = "window class (WM_CLASS)"

    def entry_identity(self, entry_id, entry):
        return entry.get("StartupWMClass")

    def window_identities(self, pids):
        """The class part of WM_CLASS of each mapped window of the processes."""
        identities = {}
        for pid in pids:
            out = self.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], check_status=False)
            for window in out.split():
                prop = self.run(["xprop", "-id", window, "WM_CLASS"], check_status=False)
                names = re.findall(r'"((?:[^"\\]|\\.)*)"', prop)
                identities[int(window)] = names[1] if len(names) == 2 else prop.strip()
        return identities

    def active_window(self):
        out = self.xprop_root("_NET_ACTIVE_WINDOW")
        return int(out.split("#")[-1].split(",")[0], 16) if "#" in out else None

    def describe(self):
        """The windows shown, bottom to top, and which has the focus: for a failure report."""
        active = self.active_window()
        lines = []
        for window in self.stacking():
            name = self.run(["xdotool", "getwindowname", str(window)], False).strip()
            lines.append(f"  {window:#x} {name!r}{' (focused)' if window == active else ''}")
        return "X windows, bottom to top:\n" + "\n".join(lines) + "\n"

    def stacking(self):
        out = self.xprop_root("_NET_CLIENT_LIST_STACKING")
        return [int(w, 16) for w in out.split("#")[-1].replace(",", " ").split()] if "#" in out else []

    def net_wm_state(self, window):
        return self.run(["xprop", "-id", str(window), "_NET_WM_STATE"], False).split("=")[-1].replace(",", " ").split()

    def frame_extents(self, window):
        out = self.run(["xprop", "-id", str(window), "_NET_FRAME_EXTENTS"], False)
        if "=" not in out:
            return None
        return tuple(int(v) for v in out.split("=")[1].split(","))  # left, right, top, bottom

    def client_geometry(self, window):
        """(x, y, width, height) of the client window on the screen, from xwininfo."""
        out = self.run(["xwininfo", "-id", str(window)])
        fields = {}
        for line in out.splitlines():
            key, _, value = line.strip().partition(":")
            fields[key.strip()] = value.strip()
        return (int(fields["Absolute upper-left X"]), int(fields["Absolute upper-left Y"]),
                int(fields["Width"]), int(fields["Height"]))

    def close_window(self, window):
        """The title bar's close box: _NET_CLOSE_WINDOW, carried out by openbox."""
        self.run(["wmctrl", "-i", "-c", hex(window)])

    def expect_in_front(self, dialog, main):
        """The dialog on top of the stacking order and modal, the main window mapped behind it."""
        wait_until(lambda: self.stacking()[-1] == dialog, "the dialog on top of the stacking order")
        check(main in self.stacking(), "the main window is not mapped behind the dialog")
        check("_NET_WM_STATE_MODAL" in self.net_wm_state(dialog), "the dialog is not modal")

    def capture(self, window):
        return subprocess.run(["import", "-window", str(window), "-depth", "8", "rgb:-"],
                              env=self.base_env(), capture_output=True, timeout=60, check=True).stdout


class Program:
    """The real binary, started on a Desktop, read through AT-SPI."""

    def __init__(self, desktop, binary, args=(), wrapper=(), env=None):
        self.desktop = desktop
        self.Atspi = desktop.Atspi
        self.binary = binary
        program_env = desktop.base_env()
        program_env.update({"QT_QPA_PLATFORM": desktop.PLATFORM, "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
        program_env.update(env or {})
        self.name = f"program-{len(desktop._processes)}-{os.path.basename(binary)}"
        self.process = desktop._spawn(self.name, [*wrapper, binary, *args], env=program_env)
        self._app = None

    # --- process ------------------------------------------------------------------

    def pids(self):
        """The started process and its descendants (the program itself when run under a tracer)."""
        result, todo = [], [self.process.pid]
        while todo:
            pid = todo.pop()
            result.append(pid)
            with contextlib.suppress(OSError):
                for task in os.listdir(f"/proc/{pid}/task"):
                    with open(f"/proc/{pid}/task/{task}/children") as children:
                        todo.extend(int(c) for c in children.read().split())
        return result

    def signal(self, number):
        # The program itself, also when a tracer started it.
        os.kill(self.pids()[-1], number)

    def wait_exit(self):
        try:
            return self.process.wait(DEADLINE)
        except subprocess.TimeoutExpired:
            raise E2EError(f"the program did not end ({self._still_there()}); its output:\n{self.output()}") from None

    def _still_there(self):
        """What a program that did not end still shows, and its state: a lost click or a stuck exit."""
        try:
            shown = ", ".join(repr(title) for title in self.windows()) or "no window"
        except Exception as error:  # the program may no longer answer on the accessibility bus
            shown = f"its windows unreadable: {error!r}"
        try:
            with open(f"/proc/{self.pids()[-1]}/stat") as stat:
                state = stat.read().rpartition(")")[2].split()[0]
        except OSError:
            state = "?"
        return f"shown: {shown}; process state {state}"

    def expect_exit_ok(self):
        status = self.wait_exit()
        expect_equal(status, 0, f"exit status (output: {self.output()!r})")

    def running(self):
        return self.process.poll() is None

    def output(self, whole=False):
        return self.desktop.log(self.name, whole)

    # --- accessibility tree -------------------------------------------------------

    def app(self):
        if self._app is None:
            def find():
                check(self.running(), f"the program ended early: {self.output()}")
                pids = set(self.pids())
                desktop = self.desktop.desktop
                for i in range(desktop.get_child_count()):
                    child = desktop.get_child_at_index(i)
                    if child is not None and child.get_process_id() in pids:
                        return child
                return None

            self._app = wait_until(find, "the program on the accessibility bus")
        return self._app

    def showing(self, accessible):
        return accessible.get_state_set().contains(self.Atspi.StateType.SHOWING)

    def windows(self):
        app = self.app()
        result = {}
        for i in range(app.get_child_count()):
            window = app.get_child_at_index(i)
            if window is not None and self.showing(window):
                result.setdefault(window.get_name(), window)
        return result

    def window(self, title):
        return wait_until(lambda: self.windows().get(title), f"window {title!r} to show")

    def wait_gone(self, title):
        wait_until(lambda: title not in self.windows(), f"window {title!r} to close")

    def descendants(self, accessible):
        for i in range(accessible.get_child_count()):
            child = accessible.get_child_at_index(i)
            if child is None:
                continue
            yield child
            yield from self.descendants(child)

    def find(self, window, role=None, name=None, description=None, showing=True):
        def matches(node):
            return ((role is None or node.get_role_name() == role)
                    and (name is None or node.get_name() == name)
                    and (description is None or node.get_description() == description)
                    and (not showing or self.showing(node)))

        def search():
            return next((node for node in self.descendants(window) if matches(node)), None)

        return wait_until(search, f"{role or 'control'} {name or description!r} in {window.get_name()!r}")

    def text(self, accessible):
        return self.Atspi.Text.get_text(accessible, 0, -1)

    def selection(self, accessible):
        if self.Atspi.Text.get_n_selections(accessible) == 0:
            return ""
        rng = self.Atspi.Text.get_selection(accessible, 0)
        return self.Atspi.Text.get_text(accessible, rng.start_offset, rng.end_offset)

    def focused(self, accessible):
        return accessible.get_state_set().contains(self.Atspi.StateType.FOCUSED)

    def extents(self, accessible):
        rect = self.Atspi.Component.get_extents(accessible, self.Atspi.CoordType.SCREEN)
        return rect.x, rect.y, rect.width, rect.height

    def click(self, accessible):
        x, y, width, height = wait_until(lambda: (lambda r: r if r[2] > 0 and r[3] > 0 else None)(
            self.extents(accessible)), f"{accessible.get_name()!r} to have an area on the screen")
        self.desktop.click_at(*self.desktop.screen_point(self, accessible, x + width // 2, y + height // 2))

    # --- the player's steps -------------------------------------------------------

    def wait_active(self, title):
        """Waits until the window is the active one, so keys reach it."""
        window = self.desktop.toplevel(title)
        wait_until(lambda: self.desktop.active_window() == window, f"{title!r} to become the active window")
        return window

    def confirm_start(self, balance=None):
        """The starting balance window: optionally types a balance, then Tab and Enter."""
        dialog = self.window("Anfangssaldo")
        field = self.find(dialog, "text", "Anfangssaldo")
        self.wait_active("Anfangssaldo")
        wait_until(lambda: self.focused(field), "the starting balance field to have the focus")
        if balance is not None:
            self.desktop.type(str(balance))
            wait_until(lambda: self.text(field) == str(balance), "the typed starting balance")
        self.desktop.key("Tab", "Return")
        self.wait_gone("Anfangssaldo")
        main = self.main_window()
        self.wait_active(MAIN_TITLE)
        wait_until(lambda: self.focused(main.edit), "Eingabe to have the focus")
        return main

    def main_window(self):
        return MainWindow(self, self.window(MAIN_TITLE))

    def open_menu_item(self, caption):
        """Datei > caption, with the mouse."""
        main = self.window(MAIN_TITLE)
        self.wait_active(MAIN_TITLE)
        self.click(self.find(main, "menu item", "Datei"))
        popup = self.find(main, "popup menu")
        item = self.find(popup, "menu item", caption)
        self.click(item)

    def set_limits(self, target, max_loss):
        """Datei > Gewinn und Verluststufe: sets the profit target and the maximum loss."""
        self.open_menu_item("Gewinn und Verluststufe")
        dialog = self.window("Gewinn + Verlust")
        self.wait_active("Gewinn + Verlust")
        # The window keeps its focused control from an earlier showing: click into each field.
        for name, value in [("Gewinnvorgabe", target), ("Maximaler Verlust", max_loss)]:
            field = self.find(dialog, "text", name)
            self.click(field)
            wait_until(lambda: self.focused(field), f"{name} to have the focus")
            self.desktop.key("ctrl+a")
            self.desktop.type(str(value))
            wait_until(lambda: self.text(field) == str(value), f"{name} to show {value}")
        self.click(self.find(dialog, "push button", "OK"))
        self.wait_gone("Gewinn + Verlust")
        self.wait_active(MAIN_TITLE)


MAIN_TITLE = "Kolvarin Vers. 1.0"

# The value labels of the main window, by accessible description.
HISTORY = [f"Letzte Zahl {k}" for k in range(1, 13)]
BETS = [f"Setze auf {k}" for k in range(1, 8)]
ACCOUNT = ["Anfangssaldo", "Einsatz Coup", "Gewinn", "Saldo Neu"]
VALUE_LABELS = ["Coup", *HISTORY, *BETS, *ACCOUNT]


class MainWindow:
    def __init__(self, program, window):
        self.program = program
        self.window = window
        self.edit = program.find(window, "text", "Eingabe")
        self._labels = None

    def labels(self):
        if self._labels is None:
            found = {}
            for node in self.program.descendants(self.window):
                if node.get_role_name() == "label" and node.get_description() in VALUE_LABELS:
                    found[node.get_description()] = node
            missing = sorted(set(VALUE_LABELS) - set(found))
            check(not missing, f"value labels missing from the main window: {missing}")
            self._labels = found
        return self._labels

    def values(self):
        """What the main window shows: value label texts by description, and the entry field."""
        shown = {description: label.get_name() for description, label in self.labels().items()}
        shown["Eingabe"] = self.program.text(self.edit)
        return shown

    def enter(self, text, expected_coup):
        """Types a number into Eingabe, presses Enter and waits until the coup has been evaluated."""
        if text:
            self.program.desktop.type(text)
            wait_until(lambda: self.program.text(self.edit) == text, f"Eingabe to show {text!r}")
        self.program.desktop.key("Return")
        return self.wait_coup(expected_coup)

    def wait_coup(self, expected_coup, field=""):
        # The handler writes the coup counter first and clears the field last. Each label is
        # read by a call of its own, and the program may handle the key between two calls: so
        # the counter and the field are read first, and the rest only once they show the coup
        # done (the handler runs whole between two calls, so everything read later is from
        # after it).
        def done():
            coup = self.labels()["Coup"].get_name()
            return coup == str(expected_coup) and self.program.text(self.edit) == field

        wait_until(done, f"coup {expected_coup} to be shown")
        return self.values()
