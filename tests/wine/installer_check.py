#!/usr/bin/env python3
"""The installer under Wine, in a fresh prefix: a silent installation for the current user
and one for all users; each time the installed folder passes the licence check, the
uninstall entry gives the installed size, the programs with windows are started from the
installed place (Kolvarin's starting balance window and Kolvarin Chancen must show) and
ended, then the silent uninstallation must leave no file, Start-menu entry or registry key
behind, Kolvarin Chancen's settings included. The installer asks Windows for no
administrator rights.

Usage: installer_check.py --setup SETUP.EXE --template DIR [--path DIR]...
           --table LICENCE_TABLE --checker SCRIPT --objdump PROGRAM
"""

import argparse
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from wine_e2e import Program, WineDesktop  # noqa: E402
import wine_env  # noqa: E402
from e2e_desktop import DEADLINE, E2EError, check, wait_until  # noqa: E402


# Where Qt keeps Kolvarin Chancen's settings on Windows (organisation, application name).
CHANCEN_SETTINGS = "HKCU\\Software\\Kolvarin\\Kolvarin Chancen"


def drive_files(env):
    """Every file and folder on drive C:, except the temporary folders (where the
    uninstaller's own copy stays until the next start of Windows)."""
    root = os.path.join(env["WINEPREFIX"], "drive_c")
    found = set()
    for folder, folders, files in os.walk(root):
        relative = os.path.relpath(folder, root)
        if "temp" in relative.lower().split(os.sep):
            continue
        found.update(os.path.join(relative, name) for name in folders + files)
    return found


def registry_dword(desktop, key, value):
    result = desktop.wine(["reg", "query", key, "/v", value])
    for line in result.stdout.splitlines():
        if value in line and "REG_DWORD" in line:
            return int(line.split("REG_DWORD", 1)[1].strip(), 16)
    return None


def registry_keys(desktop, key):
    result = desktop.wine(["reg", "query", key])
    return result.returncode == 0


def installed_dir(desktop, hive):
    result = desktop.wine(["reg", "query", hive + "\\Software\\Kolvarin", "/v", "InstallDir"])
    for line in result.stdout.splitlines():
        if "InstallDir" in line:
            return line.split("REG_SZ", 1)[1].strip()
    return None


def unix_path(desktop, windows_path):
    result = desktop.wine(["winepath", "-u", windows_path])
    return result.stdout.strip()


def check_mode(desktop, args, mode, hive):
    setup = args.setup
    before = drive_files(desktop.env)
    result = desktop.wine([setup, "/S", "/" + mode], timeout=300)
    check(result.returncode == 0, f"{mode}: the installer returned {result.returncode}")
    folder = wait_until(lambda: installed_dir(desktop, hive), f"{mode}: the installation folder in {hive}")
    program = os.path.join(unix_path(desktop, folder), "kolvarin.exe")
    check(os.path.exists(program), f"{mode}: {program} is missing")
    added = drive_files(desktop.env) - before
    check(any(path.lower().endswith("kolvarin.lnk") for path in added), f"{mode}: no Start-menu entry: {sorted(added)}")
    check(any(path.lower().endswith("kolvarin chancen.lnk") for path in added),
          f"{mode}: no Start-menu entry Kolvarin Chancen: {sorted(added)}")
    uninstall_key = hive + "\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Kolvarin"
    check(registry_keys(desktop, uninstall_key), f"{mode}: no uninstall entry")
    # The size Windows' list of programs shows: what was installed, without the uninstaller.
    installed_folder = unix_path(desktop, folder)
    size = sum(os.path.getsize(os.path.join(place, name)) for place, _, names in os.walk(installed_folder)
               for name in names if name != "Uninstall.exe")
    estimated = registry_dword(desktop, uninstall_key, "EstimatedSize")
    check(estimated == (size + 1023) // 1024, f"{mode}: EstimatedSize {estimated}, installed {size} bytes")
    licences = subprocess.run([sys.executable, args.checker, "--table", args.table, "--tree", "win",
                               installed_folder, "--objdump", args.objdump], capture_output=True, text=True)
    check(licences.returncode == 0, f"{mode}: the installed folder's licences:\n{licences.stdout}{licences.stderr}")

    # The installed program starts from there and ends with status 0.
    installed = drive_files(desktop.env)
    started = Program(desktop, None, program)
    desktop.wait_active("Anfangssaldo")
    desktop.key("alt+F4")
    desktop.x_gone("Anfangssaldo")
    desktop.wait_active("Kolvarin Vers. 1.0")
    desktop.key("alt+F4")
    started.expect_exit_ok()
    # Kolvarin Chancen too; closed, it keeps its settings for the user, whichever the mode.
    chancen = Program(desktop, None, os.path.join(installed_folder, "kolvarin-chancen.exe"))
    desktop.wait_active("Kolvarin Chancen")
    desktop.key("alt+F4")
    desktop.x_gone("Kolvarin Chancen")
    chancen.expect_exit_ok()
    check(registry_keys(desktop, CHANCEN_SETTINGS), f"{mode}: Kolvarin Chancen kept no settings in {CHANCEN_SETTINGS}")
    # What Wine itself writes for a program that ran (not the installer's) may stay.
    expected = before | (drive_files(desktop.env) - installed)

    uninstaller = os.path.join(unix_path(desktop, folder), "Uninstall.exe")
    result = desktop.wine([uninstaller, "/S", "/" + mode], timeout=300)
    if result.returncode != 0:
        # What Wine and the uninstaller said, and what its copies left in the temporary folders.
        temporary = sorted(os.path.relpath(os.path.join(place, name), desktop.env["WINEPREFIX"])
                           for place, _, names in os.walk(os.path.join(desktop.env["WINEPREFIX"], "drive_c"))
                           if "temp" in place.lower().split(os.sep) for name in names)
        raise E2EError(f"{mode}: the uninstaller returned {result.returncode}; its output: {result.stdout!r}, "
                       f"errors: {result.stderr[-2000:]!r}; in the temporary folders: {temporary}")
    # The uninstaller runs on from a copy in the temporary folder: wait until it is done.
    try:
        wait_until(lambda: drive_files(desktop.env) == expected, f"{mode}: every installed file to be removed",
                   timeout=DEADLINE * 2)
    except E2EError:
        raise E2EError(f"{mode}: left behind: {sorted(drive_files(desktop.env) - expected)}") from None
    for left in (hive + "\\Software\\Kolvarin", CHANCEN_SETTINGS, "HKCU\\Software\\Kolvarin"):
        check(not registry_keys(desktop, left), f"{mode}: {left} left behind")
    check(not registry_keys(desktop, hive + "\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Kolvarin"),
          f"{mode}: the uninstall entry left behind")


def main():
    parser = argparse.ArgumentParser()
    for option in ("--setup", "--template", "--table", "--checker", "--objdump"):
        parser.add_argument(option, required=True)
    parser.add_argument("--path", action="append", default=[])
    args = parser.parse_args()
    # Windows asks for administrator rights only when the manifest wants them.
    with open(args.setup, "rb") as setup:
        levels = re.findall(rb'requestedExecutionLevel level="(\w+)"', setup.read())
    if levels != [b"asInvoker"]:
        print(f"FAILED: the installer's manifest asks for {levels}, not asInvoker", file=sys.stderr)
        return 1
    # No DLL folders: the installed program must run with what the installer brought.
    with WineDesktop(args.template, []) as desktop:
        def all_modes():
            check_mode(desktop, args, "CurrentUser", "HKCU")
            check_mode(desktop, args, "AllUsers", "HKLM")

        return desktop.run_reported(all_modes)


if __name__ == "__main__":
    sys.exit(main())
