#!/usr/bin/env python3
"""Runs one end-to-end case: e2e_run.py [--wayland] [--suite chancen] --binary build/test/ui/kolvarin CASE.

CASE 'list' lists the cases; with --wayland, those that also run on Wayland.
"""

import argparse
import os
import shutil
import sys
import traceback

sys.dont_write_bytecode = True  # leaves no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import e2e_cases  # noqa: E402
import e2e_chancen  # noqa: E402
from e2e_desktop import Desktop  # noqa: E402
from e2e_entry import desktop_entry  # noqa: E402
from e2e_wayland import WaylandDesktop, run_as_test_user  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--wayland", action="store_true", help="on headless sway instead of Xvfb and openbox")
    parser.add_argument("--suite", choices=["kolvarin", "chancen"], default="kolvarin",
                        help="the tracker's cases or those of kolvarin-chancen")
    parser.add_argument("--stage", help=argparse.SUPPRESS)  # the copied files of run_as_test_user, removed at the end
    parser.add_argument("case")
    options = parser.parse_args()
    cases = e2e_chancen if options.suite == "chancen" else e2e_cases
    known = {name: run for name, run in cases.CASES.items() if not (options.wayland and name in cases.X11_ONLY)}
    if options.case == "list":
        print("\n".join(known))
        return 0
    # Not listed: run for every program with windows, with its desktop entry (packaging/).
    known["desktop-entry"] = desktop_entry
    case = known.get(options.case)
    if case is None:
        print(f"unknown case {options.case!r}; known: {', '.join(known)}", file=sys.stderr)
        return 2
    binary = os.path.abspath(options.binary)
    if options.wayland and os.geteuid() == 0:
        run_as_test_user(["--wayland", "--suite", options.suite, options.case], binary)
    failed = True
    try:
        with (WaylandDesktop if options.wayland else Desktop)() as desktop:
            try:
                case(desktop, binary)
            except Exception:
                # What the display showed when the case failed; the session's end prints the logs.
                print(desktop.failure_report(), file=sys.stderr)
                raise
        failed = False
    except Exception:
        traceback.print_exc()
        return 1
    finally:
        if options.stage and not (failed and os.environ.get("KOLVARIN_E2E_KEEP")):
            shutil.rmtree(options.stage, ignore_errors=True)
    print(f"{options.case}: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
