"""The case that ties a program's windows to its desktop entry, run for every program with
windows (packaging/Tests.cmake), with the entry's path in KOLVARIN_E2E_DESKTOP_ENTRY.

A dock or a task switcher finds the entry of a window by what the window says of itself:
on X its class (WM_CLASS), which the entry names as StartupWMClass, on Wayland its app
id, which is the entry's name. Every window the program shows must say so."""

import configparser
import os

from e2e_desktop import Program, check, expect_equal, wait_until


def read_entry(path):
    parser = configparser.ConfigParser(interpolation=None, strict=True)
    parser.optionxform = str  # keys are case-sensitive
    with open(path, encoding="utf-8") as entry:
        parser.read_file(entry)
    return dict(parser["Desktop Entry"])


def desktop_entry(desktop, binary):
    path = os.environ.get("KOLVARIN_E2E_DESKTOP_ENTRY")
    check(path, "KOLVARIN_E2E_DESKTOP_ENTRY names no desktop entry")
    entry_id = os.path.basename(path).removesuffix(".desktop")
    entry = read_entry(path)
    expect_equal(entry.get("Exec", "").split()[0], os.path.basename(binary), "the entry's program")
    expected = desktop.entry_identity(entry_id, entry)
    program = Program(desktop, binary)
    shown = wait_until(lambda: desktop.window_identities(program.pids()), "a window of the program")
    for window, identity in shown.items():
        expect_equal(identity, expected, f"what window {window} names as its {desktop.IDENTITY}")
