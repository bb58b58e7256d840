"""The Wayland session: headless sway, with the program on Qt's Wayland platform.

sway runs on wlroots' headless backend with the pixman renderer and one 1280x1024
output. A headless seat has no input device, and no Wayland client can move a seat's
pointer; so wayvnc gives the seat a virtual pointer and a virtual keyboard that last the
whole session (no VNC client connects: it only listens on a socket in the private runtime
folder). Clicks are sway's own `seat cursor` commands on that pointer; keys and text are
typed with wtype. Because the seat keeps a keyboard throughout, no key of a wtype call is
lost to the seat gaining its keyboard.

The window manager's view comes from `swaymsg -t get_tree` (titles, focus, floating or
tiled, where the content lies); the title bar's close box is sway's `kill`, the close
request of the xdg-shell protocol. sway refuses to run as root: as root, run_as_test_user
starts the runner again as an unprivileged system user.
"""

import fcntl
import json
import os
import pwd
import re
import shutil
import subprocess
import sys
import tempfile

from e2e_desktop import DEADLINE, Session, check, wait_until

TEST_USER = "kolvarin-test"
OUTPUT = (1280, 1024)

# Click to focus, as on the X desktop; the pointer never jumps by itself. No key repeat:
# the cases only tap keys, and on a loaded machine wtype can be held up between a key's
# press and its release for longer than the repeat delay.
CONFIG = f"""\
xwayland disable
output HEADLESS-1 resolution {OUTPUT[0]}x{OUTPUT[1]} position 0 0
focus_follows_mouse no
mouse_warping none
input type:keyboard repeat_rate 0
"""

MODIFIERS = {"shift": "shift", "ctrl": "ctrl", "alt": "alt", "super": "logo"}
# A modifier pressed alone (Alt to enter the menu bar) is a key of its own for wtype.
LONE_KEYS = {"alt": "Alt_L", "ctrl": "Control_L", "shift": "Shift_L", "super": "Super_L"}


class WaylandDesktop(Session):
    REQUIRED_TOOLS = [*Session.REQUIRED_TOOLS, "sway", "swaymsg", "wayvnc", "wtype", "grim"]
    PLATFORM = "wayland"
    MANAGER = "sway"

    def _start_display(self):
        runtime = self.env["XDG_RUNTIME_DIR"]
        # Qt 6.4's Wayland plugin leaves protocol objects alive at exit, and what they hold (an
        # activation token per activation, the primary selection's text); through the system
        # libraries LeakSanitizer's stacks are too short to tell those from the program's. So
        # leaks are looked for on X only; AddressSanitizer and UBSan stay on here.
        self.env["ASAN_OPTIONS"] = ":".join(filter(None, [self.env.get("ASAN_OPTIONS"), "detect_leaks=0"]))
        config = os.path.join(self.tmp, "sway.config")
        with open(config, "w") as out:
            out.write(CONFIG)
        env = self.base_env()
        env.update({"WLR_BACKENDS": "headless", "WLR_LIBINPUT_NO_DEVICES": "1", "WLR_RENDERER": "pixman"})
        sway = self._spawn("sway", ["sway", "--config", config], env=env)

        def sockets():
            check(sway.poll() is None, f"sway ended: {self.log('sway')}")
            names = os.listdir(runtime)
            display = next((n for n in names if n.startswith("wayland-") and not n.endswith(".lock")), None)
            ipc = next((n for n in names if n.startswith("sway-ipc.")), None)
            return (display, ipc) if display and ipc else None

        display, ipc = wait_until(sockets, "sway's sockets")
        self.env["WAYLAND_DISPLAY"] = display
        self.env["SWAYSOCK"] = os.path.join(runtime, ipc)

        def output_up():  # the IPC socket may be there before sway answers on it
            check(sway.poll() is None, f"sway ended: {self.log('sway')}")
            outputs = self.run(["swaymsg", "--raw", "-t", "get_outputs"], check_status=False)
            return any(output.get("active") for output in json.loads(outputs))

        wait_until(output_up, "sway's output")

        wayvnc = self._spawn("wayvnc", ["wayvnc", "--unix-socket", os.path.join(runtime, "wayvnc")])

        def seat_ready():
            check(wayvnc.poll() is None, f"wayvnc ended: {self.log('wayvnc')}")
            pointer_and_keyboard = 1 | 2
            return any(seat["capabilities"] & pointer_and_keyboard == pointer_and_keyboard
                       for seat in self.swaymsg("-t", "get_seats"))

        wait_until(seat_ready, "a pointer and a keyboard on sway's seat")

    # --- the compositor's view ------------------------------------------------------

    def swaymsg(self, *args):
        return json.loads(self.run(["swaymsg", "--raw", *args]))

    def views(self):
        """Every window sway shows: its tree node, with 'floating' set for floating ones."""
        found = []

        def walk(node, floating):
            if node.get("pid") is not None:
                found.append({**node, "floating": floating})
            for child in node.get("nodes", []):
                walk(child, floating)
            for child in node.get("floating_nodes", []):
                walk(child, True)

        walk(self.swaymsg("-t", "get_tree"), False)
        return found

    IDENTITY = "app id"

    def entry_identity(self, entry_id, entry):
        return entry_id

    def window_identities(self, pids):
        return {v["id"]: v.get("app_id") for v in self.views() if v["pid"] in pids and v.get("visible")}

    def view(self, window):
        return next((v for v in self.views() if v["id"] == window), None)

    def toplevels(self, title):
        return [v["id"] for v in self.views() if v.get("name") == title and v.get("visible")]

    def active_window(self):
        return next((v["id"] for v in self.views() if v.get("focused")), None)

    def describe(self):
        lines = [f"  {v['id']} {v.get('name')!r}{' floating' if v['floating'] else ' tiled'}"
                 f"{' (focused)' if v.get('focused') else ''}{'' if v.get('visible') else ' (hidden)'}"
                 for v in self.views()]
        return "sway's windows:\n" + "\n".join(lines) + "\n"

    def content(self, window):
        """The window's content area on the output: (x, y, width, height)."""
        node = self.view(window)
        check(node is not None, f"window {window} is gone")
        rect, inner = node["rect"], node["window_rect"]
        return rect["x"] + inner["x"], rect["y"] + inner["y"], inner["width"], inner["height"]

    def close_window(self, window):
        """The title bar's close box: sway's kill, the xdg-shell close request."""
        self.swaymsg(f"[con_id={window}]", "kill")

    def expect_in_front(self, dialog, main):
        """No client reads a stacking order here; sway shows floating windows above tiled ones."""
        wait_until(lambda: self.active_window() == dialog, "the dialog to have the focus")
        check(self.view(dialog)["floating"], "the dialog is not a floating window")
        check(not self.view(main)["floating"], "the main window is not tiled")

    def capture(self, window):
        x, y, width, height = self.content(window)
        ppm = subprocess.run(["grim", "-g", f"{x},{y} {width}x{height}", "-t", "ppm", "-"],
                             env=self.base_env(), capture_output=True, timeout=60, check=True).stdout
        header = re.match(rb"P6\s+\d+\s+\d+\s+\d+\s", ppm)  # binary PPM: then packed RGB
        check(header is not None, "grim gave no PPM image")
        return ppm[header.end():]

    # --- driving ----------------------------------------------------------------------

    def key(self, *keys):
        """Keys named as xdotool names them: "Return", "shift+Tab", "ctrl+a"."""
        args = []
        for key in keys:
            *modifiers, name = key.split("+")
            modifiers = [MODIFIERS[m.lower()] for m in modifiers]
            for modifier in modifiers:
                args += ["-M", modifier]
            args += ["-k", LONE_KEYS.get(name.lower(), name)]
            for modifier in reversed(modifiers):
                args += ["-m", modifier]
        self.run(["wtype", "-d", "30", *args])

    def type(self, text):
        if text:
            self.run(["wtype", "-d", "30", "--", text])

    def click_at(self, x, y):
        self.swaymsg(f"seat seat0 cursor set {x} {y}; seat seat0 cursor press button1; "
                     "seat seat0 cursor release button1")

    def screen_point(self, program, accessible, x, y):
        # A Wayland client does not know where its windows are: Qt counts from its own idea
        # of the window's origin. The point relative to the window, plus where sway shows it.
        window = accessible
        while (parent := window.get_parent()) is not None and parent.get_role_name() != "application":
            window = parent
        origin_x, origin_y, _, _ = program.extents(window)
        view = self.toplevel(window.get_name())
        left, top, _, _ = self.content(view)
        return left + x - origin_x, top + y - origin_y


# --- running as an unprivileged user ----------------------------------------------------


def run_as_test_user(runner_args, binary):
    """Starts this runner again as TEST_USER (created once), with its own copy of the files.

    The copies live in a folder of that user's own, so the lane works from any checkout,
    also one in a folder that only root may enter. Does not return.
    """
    with open(os.path.join(tempfile.gettempdir(), "kolvarin-e2e-user.lock"), "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)  # parallel cases create the user only once
        try:
            pwd.getpwnam(TEST_USER)
        except KeyError:
            subprocess.run(["useradd", "--system", "--no-create-home", "--home-dir", "/nonexistent",
                            "--shell", "/usr/sbin/nologin", "--comment", "Kolvarin end-to-end tests", TEST_USER],
                           check=True, timeout=DEADLINE)
    user = pwd.getpwnam(TEST_USER)
    stage = tempfile.mkdtemp(prefix="kolvarin-wayland-")
    here = os.path.dirname(os.path.abspath(__file__))
    scripts = os.path.join(stage, "e2e")
    shutil.copytree(here, scripts, ignore=shutil.ignore_patterns("__pycache__", "*.txt", "*.md"))
    program = os.path.join(stage, "bin", os.path.basename(binary))
    os.makedirs(os.path.dirname(program))
    shutil.copy2(binary, program)
    env = {name: value for name, value in os.environ.items()
           if name in ("PATH", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS") or name.startswith("KOLVARIN_E2E_")}
    if "KOLVARIN_E2E_SIM" in env:  # the reference program of kolvarin-chancen's cases, copied as well
        env["KOLVARIN_E2E_SIM"] = os.path.join(stage, "bin", os.path.basename(env["KOLVARIN_E2E_SIM"]))
        shutil.copy2(os.environ["KOLVARIN_E2E_SIM"], env["KOLVARIN_E2E_SIM"])
    if env.get("KOLVARIN_E2E_DESKTOP_ENTRY"):  # the case desktop-entry reads its own copy
        entry = os.path.join(stage, os.path.basename(env["KOLVARIN_E2E_DESKTOP_ENTRY"]))
        shutil.copy2(env["KOLVARIN_E2E_DESKTOP_ENTRY"], entry)
        env["KOLVARIN_E2E_DESKTOP_ENTRY"] = entry
    for folder, names, files in os.walk(stage):
        for name in [folder, *(os.path.join(folder, n) for n in names + files)]:
            os.chown(name, user.pw_uid, user.pw_gid)
    env.update({"HOME": stage, "USER": TEST_USER, "LOGNAME": TEST_USER})
    os.chdir(stage)
    sys.stdout.flush()
    os.execve("/usr/bin/setpriv", [
        "setpriv", f"--reuid={user.pw_uid}", f"--regid={user.pw_gid}", "--clear-groups",
        sys.executable, os.path.join(scripts, "e2e_run.py"), *runner_args, "--binary", program, "--stage", stage,
    ], env)

