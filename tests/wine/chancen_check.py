#!/usr/bin/env python3
"""Kolvarin Chancen under Wine, two ways.

figures: the window built for Windows (tests/wine/ChancenWine.cpp, in-process, on Qt's
offscreen platform) takes a table of settings typed into its fields and shows, for each,
the chance of the target that the Linux build of kolvarin-sim gives (--linux). The table's
figures are also written here, so the case runs without the Linux build; given it, they
must agree with it.

window: kolvarin-chancen.exe itself in Wine on Xvfb with openbox, used from outside with
xdotool: a new target typed into "Gewinnvorgabe" (Alt+G), the window closed with Alt+F4.
The program ends with status 0 and has kept the typed setting where Qt keeps settings on
Windows and the uninstaller removes them: HKCU\\Software\\Kolvarin\\Kolvarin Chancen, with the
window's size. Started and changed again, it keeps the new setting.
(Windows' UI Automation, through which another program could read the answer itself,
hangs on Qt's windows under Wine 8.)

Usage: chancen_check.py figures --test EXE --wine-run SCRIPT [--linux SIM] --template DIR [--path DIR]...
       chancen_check.py window --program EXE --inspector EXE --template DIR [--path DIR]...
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from wine_e2e import Inspector, Program, WineDesktop  # noqa: E402
import wine_env  # noqa: E402
from e2e_desktop import check, expect_equal, wait_until  # noqa: E402

TITLE = "Kolvarin Chancen"
SETTINGS_KEY = "HKCU\\Software\\Kolvarin\\Kolvarin Chancen"
# start, target, limit, cap ("" for none) and the chance of the target, as kolvarin-sim
# exact writes it: each setting differs from the one before in every field but one, the
# last is the first start's setting again.
TABLE = [
    ("200", "300", "150", "500", "11,7846721 %"),
    ("-250", "120", "30", "", "15,1282084 %"),
    ("0", "1000", "1000", "1000", "0,0500754 %"),
    ("100", "50", "50", "", "42,1078501 %"),
]


def linux_figure(sim, start, target, limit, cap):
    argv = [sim, "exact", "--start", start, "--target", target, "--limit", limit]
    if cap:
        argv += ["--max-coups", cap]
    result = subprocess.run(argv, capture_output=True, text=True, env={**os.environ, "LC_ALL": "C"}, check=False)
    match = re.search(r"^\s+Gewinnziel erreicht\s+(.+ %)$", result.stdout, re.MULTILINE)
    check(result.returncode == 0 and match, f"{argv}: status {result.returncode}, {result.stdout!r}{result.stderr!r}")
    return match.group(1)


def figures(args):
    rows = []
    for start, target, limit, cap, figure in TABLE:
        if args.linux:
            expect_equal(linux_figure(args.linux, start, target, limit, cap), figure,
                         f"the Linux build's chance of the target for {start} {target} {limit} {cap or '-'}")
        rows.append("|".join((start, target, limit, cap, figure)))
    with tempfile.TemporaryDirectory(prefix="kolvarin-chancen-") as work:
        table = os.path.join(work, "expected.txt")
        with open(table, "w", encoding="utf-8") as file:
            file.write("\n".join(rows) + "\n")
        env = {**os.environ, "KOLVARIN_CHANCEN_EXPECTED": wine_env.windows_path(table)}
        wine_options = ["--template", args.template] + [option for path in args.path for option in ("--path", path)]
        result = subprocess.run([sys.executable, args.wine_run, *wine_options, "--headless", "--qtest", args.test],
                                env=env, check=False)
    return result.returncode


def registry_value(desktop, name):
    result = desktop.wine(["reg", "query", SETTINGS_KEY, "/v", name])
    for line in result.stdout.splitlines():
        fields = line.split(None, 2)
        if len(fields) == 3 and fields[0] == name:
            return fields[2].strip()
    return None


def change_target(desktop, inspector, program_path, target):
    """Starts the program, types TARGET into "Gewinnvorgabe" and closes the window, each
    once X and Windows both have the window in front."""
    program = Program(desktop, inspector, program_path)
    program.wait_dialog(TITLE)
    desktop.key("alt+g", "ctrl+a")
    desktop.type(target)
    desktop.key("alt+F4")
    desktop.x_gone(TITLE)
    program.expect_exit_ok()


def window(args):
    with WineDesktop(args.template, args.path) as desktop:
        inspector = Inspector(desktop, args.inspector)

        def run():
            check(registry_value(desktop, "target") is None, f"{SETTINGS_KEY} holds a target before the first start")
            change_target(desktop, inspector, args.program, "321")
            expect_equal(registry_value(desktop, "target"), "321", f"the target kept in {SETTINGS_KEY}")
            expect_equal(registry_value(desktop, "start"), "100", f"the first start's balance kept in {SETTINGS_KEY}")
            check(registry_value(desktop, "geometry") is not None, f"{SETTINGS_KEY} keeps no window size")
            change_target(desktop, inspector, args.program, "77")
            expect_equal(registry_value(desktop, "target"), "77", "the target kept after the second start")

        return desktop.run_reported(run, inspector)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("mode", choices=("figures", "window"))
    parser.add_argument("--test")
    parser.add_argument("--wine-run")
    parser.add_argument("--linux")
    parser.add_argument("--program")
    parser.add_argument("--inspector")
    parser.add_argument("--template", required=True)
    parser.add_argument("--path", action="append", default=[])
    args = parser.parse_args()
    if args.mode == "figures":
        return figures(args)
    return window(args)


if __name__ == "__main__":
    sys.exit(main())
