"""A real X session manager on a Desktop: xsm starts the program as a client of its session
(with SESSION_MANAGER set) and ends the session the way a user does, from its own window."""

import os
import re
import shlex
import subprocess

from e2e_desktop import DEADLINE, E2EError, check, expect_equal, wait_until

# xsm's window is titled after the session; with a fresh home it loads the default one.
XSM_TITLE = "xsm: Default"


class SessionManager:
    def __init__(self, desktop, binary, env):
        self.desktop = desktop
        self.status_file = os.path.join(desktop.tmp, "program.status")
        self.log_file = os.path.join(desktop.tmp, "program-in-session.log")
        # xsm runs each line of ~/.xsmstartup; the wrapper keeps the program's exit status,
        # which xsm does not report.
        wrapper = os.path.join(desktop.tmp, "kolvarin-in-session")
        settings = " ".join(f"{name}={shlex.quote(value)}" for name, value in env.items())
        with open(wrapper, "w") as script:
            script.write("#!/bin/sh\n"
                         f"{settings} {shlex.quote(binary)} >{shlex.quote(self.log_file)} 2>&1\n"
                         f"echo $? >{shlex.quote(self.status_file)}.part\n"
                         f"mv {shlex.quote(self.status_file)}.part {shlex.quote(self.status_file)}\n")
        os.chmod(wrapper, 0o755)
        with open(os.path.join(desktop.env["HOME"], ".xsmstartup"), "w") as startup:
            startup.write(wrapper + "\n")
        self.process = desktop._spawn("xsm", ["xsm", "-verbose"])
        self.window = desktop.toplevel(XSM_TITLE)

    def output(self):
        return self.desktop.log("xsm")

    def program_output(self):
        try:
            with open(self.log_file, errors="replace") as log:
                return log.read()[-4000:]
        except OSError:
            return ""

    def _root_windows(self):
        out = self.desktop.run(["xwininfo", "-root", "-children"])
        return {line.split()[0]: line for line in out.splitlines() if line.strip().startswith("0x")}

    @staticmethod
    def _geometries(xwininfo_lines):
        """(x, y, width, height) on the screen of each window in xwininfo's tree output."""
        pattern = r"(\d+)x(\d+)[+-]-?\d+[+-]-?\d+\s+\+(-?\d+)\+(-?\d+)"
        return [(int(x), int(y), int(w), int(h)) for w, h, x, y in re.findall(pattern, xwininfo_lines)]

    def shutdown_immediately(self):
        """Chooses Shutdown > Immediately in xsm's window, as a user does.

        Shutdown is a menu button: its menu opens while the mouse button is held, and the
        entry under the pointer is chosen on release. xsm's four buttons are the only
        children of its form, Shutdown the one at the bottom right."""
        tree = self.desktop.run(["xwininfo", "-tree", "-id", str(self.window)])
        buttons = self._geometries(tree)[1:]  # the first is the form itself
        x, y, width, height = max(buttons, key=lambda b: (b[1], b[0]))
        before = self._root_windows()
        self.desktop.xdotool("mousemove", "--sync", x + width // 2, y + height // 2)
        self.desktop.xdotool("mousedown", 1)
        menu = wait_until(lambda: [line for key, line in self._root_windows().items() if key not in before],
                          "xsm's Shutdown menu")
        mx, my, mwidth, mheight = self._geometries(menu[0])[0]
        # Two entries of one height: "With Checkpoint", then "Immediately".
        self.desktop.xdotool("mousemove", "--sync", mx + mwidth // 2, my + mheight * 3 // 4)
        self.desktop.xdotool("mouseup", 1)

    def expect_program_exit_ok(self):
        """The program ends with status 0, and with its last client gone the session ends too."""
        try:
            wait_until(lambda: os.path.exists(self.status_file), "the program to end")
        except E2EError:
            raise E2EError(f"the program did not end with the session; its output:\n{self.program_output()}") from None
        with open(self.status_file) as status:
            expect_equal(status.read().strip(), "0", f"exit status (output: {self.program_output()!r})")
        try:
            self.process.wait(DEADLINE)
        except subprocess.TimeoutExpired:
            raise E2EError("xsm did not end the session after its last client had gone") from None
        # Its log (written out when it ends) shows the program was its client and was told to die.
        log = self.output()
        check("received REGISTER CLIENT" in log and "sent DIE" in log, f"xsm's log: {log}")
