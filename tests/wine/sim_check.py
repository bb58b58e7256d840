#!/usr/bin/env python3
"""kolvarin-sim.exe under Wine: the same bytes as the Linux build for a backtest and a
simulation (when the Linux program is given), a spin file whose name has umlauts, a trace
written under a name with umlauts and replaced in place, a trace over its input refused;
PNG charts like the Linux build's (see PICTURE_TOLERANCE), SVG refused in one line with
status 2, as --help says. In a console window (console-runner.exe) on a German console's
code page and on 65001, the report and a refusal show their umlauts, and the console's
code page is left as it was. Ctrl+C (Wine hands SIGINT on as the console's Ctrl+C event)
during a long run removes its temporary output and keeps the old file.

Usage: sim_check.py --program EXE --data DIR --template DIR [--path DIR]... [--linux PROGRAM]
                    [--output DIR] [--console-runner EXE]
"""

import argparse
import glob
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import wine_env  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "sim"))
import pictures  # noqa: E402

RUNS = [
    ["backtest", "Spielfolge Köln.txt"],
    ["backtest", "--json", "--target", "30", "Spielfolge Köln.txt"],
    ["simulate", "--games", "3000", "--seed", "7"],
    ["simulate", "--games", "500", "--json"],
]
# Charts drawn on Windows and on Linux, with the legend naming a file with umlauts.
CHARTS = {
    "simulate": ["simulate", "--games", "2000", "--seed", "7"],
    "backtest": ["backtest", "Spielfolge Köln.txt"],
}
# Both draw with the same embedded face through FreeType, but with different builds of
# FreeType, HarfBuzz and Qt: the edges of glyphs and lines may differ in their shading. A
# pixel counts as differing when a colour channel is more than 64 of 255 apart, and at
# most 0.2 % of the pixels (800 of 400 000) may differ; a text run moved by one pixel, a
# missing glyph or another face differs in far more.
PICTURE_TOLERANCE = (64, 0.002)


# In a console: the report (standard output) and a refusal (standard error).
CONSOLE_RUNS = [
    (["backtest", "Spielfolge Köln.txt"], 0, "Köln"),
    (["backtest", "--trace", "Spielfolge Köln.txt", "Spielfolge Köln.txt"], 2, "überschrieben"),
]


def console_failures(args, env, work):
    failures = []
    for codepage in (850, 65001):
        for arguments, status, word in CONSOLE_RUNS:
            what = f"console, code page {codepage}, {arguments}"
            result = subprocess.run([wine_env.WINE, args.console_runner, str(codepage),
                                     wine_env.windows_path(args.program), *arguments],
                                    env=env, cwd=work, capture_output=True, timeout=300)
            lines = result.stdout.decode(errors="replace").splitlines()
            if result.returncode != 0 or not lines:
                failures.append(f"{what}: the console runner failed: {result.stderr!r}")
                continue
            if lines[0] != f"status={status} codepage={codepage}":
                failures.append(f"{what}: {lines[0]} (the program's status, the console's code page after it)")
            shown = "\n".join(lines[1:])
            if word not in shown or "\ufffd" in shown:
                failures.append(f"{what}: the console shows\n{shown}")
            if args.linux:
                linux = subprocess.run([args.linux, *arguments], cwd=work, capture_output=True, timeout=300)
                expected = (linux.stdout + linux.stderr).decode().rstrip("\n").splitlines()
                if [line.rstrip() for line in expected] != lines[1:]:
                    failures.append(f"{what}: the console shows\n{shown}\n--- the Linux build writes\n"
                                    + "\n".join(expected))
    return failures


# Long runs whose output is written under a temporary name beside its target.
INTERRUPTED = [
    (["sweep", "--targets", "100:20000:100", "--limits", "100:20000:100", "--threads", "1", "--csv", "t.csv"], "t.csv"),
    (["simulate", "--games", "4000000000", "--threads", "1", "--plot", "bild.png"], "bild.png"),
]


def interrupt_failures(args, env, work):
    """Ctrl+C once the temporary file exists: it goes, the old file stays."""
    failures = []
    for arguments, name in INTERRUPTED:
        folder = tempfile.mkdtemp(dir=work)
        target = os.path.join(folder, name)
        with open(target, "wb") as file:
            file.write(b"die alte Datei\n")
        stem, extension = os.path.splitext(name)
        pattern = os.path.join(folder, f".{stem}.*{extension}")
        process = subprocess.Popen([wine_env.WINE, args.program, *arguments], env=env, cwd=folder,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            deadline = time.monotonic() + 120
            while not glob.glob(pattern) and process.poll() is None and time.monotonic() < deadline:
                time.sleep(0.05)
            if not glob.glob(pattern):
                failures.append(f"{arguments}: no temporary file appeared (status {process.poll()})")
                continue
            process.send_signal(signal.SIGINT)
            process.wait(timeout=120)
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()
        with open(target, "rb") as file:
            kept = file.read() == b"die alte Datei\n"
        left = sorted(os.listdir(folder))
        if not kept or left != [name]:
            failures.append(f"{arguments}: after Ctrl+C the folder holds {left}, old file kept: {kept}")
        shutil.rmtree(folder, ignore_errors=True)
    return failures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--data", required=True)
    parser.add_argument("--template", required=True)
    parser.add_argument("--path", action="append", default=[])
    parser.add_argument("--linux")
    parser.add_argument("--output", default=tempfile.gettempdir())
    parser.add_argument("--console-runner")
    args = parser.parse_args()
    failures = []
    work = tempfile.mkdtemp(prefix="kolvarin-sim-wine-")
    try:
        shutil.copy(os.path.join(args.data, "example.txt"), os.path.join(work, "Spielfolge Köln.txt"))
        # Wine's null display driver: the console windows exist without an X server.
        with wine_env.private_prefix(args.template, args.path, headless=True) as env:
            def windows(arguments):
                return subprocess.run([wine_env.WINE, args.program, *arguments], env=env, cwd=work,
                                      capture_output=True, timeout=300)

            for arguments in RUNS:
                result = windows(arguments)
                if result.returncode != 0:
                    failures.append(f"{arguments}: status {result.returncode}, {result.stderr!r}")
                    continue
                if b"\r" in result.stdout:
                    failures.append(f"{arguments}: carriage returns in the output")
                if "Köln" in arguments[-1] and "Köln".encode() not in result.stdout and "--json" not in arguments:
                    failures.append(f"{arguments}: the file name with umlauts is not in the report")
                if args.linux:
                    linux = subprocess.run([args.linux, *arguments], cwd=work, capture_output=True, timeout=300)
                    if linux.stdout != result.stdout:
                        failures.append(f"{arguments}: output differs from the Linux build:\n"
                                        f"--- Linux\n{linux.stdout.decode(errors='replace')}\n"
                                        f"--- Windows\n{result.stdout.decode(errors='replace')}")

            # The trace goes to a temporary file beside its target and is renamed into place;
            # the second run replaces the first one's file.
            spins = "Spielfolge Köln.txt"
            with open(os.path.join(work, spins), "rb") as text:
                spin_bytes = text.read()
            for run in (1, 2):
                result = windows(["backtest", "--trace", "Verlauf Köln.csv", spins])
                if result.returncode != 0:
                    failures.append(f"--trace, run {run}: status {result.returncode}, {result.stderr!r}")
            if args.linux:
                subprocess.run([args.linux, "backtest", "--trace", "linux.csv", spins], cwd=work, capture_output=True,
                               timeout=300, check=True)
                with open(os.path.join(work, "Verlauf Köln.csv"), "rb") as windows_trace, \
                        open(os.path.join(work, "linux.csv"), "rb") as linux_trace:
                    if windows_trace.read() != linux_trace.read():
                        failures.append("--trace: the trace differs from the Linux build's")
                os.remove(os.path.join(work, "linux.csv"))
            refused = windows(["backtest", "--trace", spins, spins])
            if refused.returncode != 2 or len(refused.stderr.splitlines()) != 1:
                failures.append(f"--trace over its input: status {refused.returncode}, {refused.stderr!r}")
            with open(os.path.join(work, spins), "rb") as text:
                if text.read() != spin_bytes:
                    failures.append("--trace over its input changed the input")
            files = sorted(os.listdir(work))
            if files != sorted([spins, "Verlauf Köln.csv"]):
                failures.append(f"files after the traces: {files}")

            if args.console_runner:
                failures += console_failures(args, env, work)
            failures += interrupt_failures(args, env, work)

            for name, arguments in CHARTS.items():
                picture = f"{name}-windows.png"
                result = windows([*arguments, "--plot", picture])
                if result.returncode != 0 or result.stderr:
                    failures.append(f"--plot {name}: status {result.returncode}, errors {result.stderr!r}")
                    continue
                if not args.linux:
                    continue
                linux_picture = os.path.join(work, f"{name}-linux.png")
                subprocess.run([args.linux, *arguments, "--plot", linux_picture], cwd=work, capture_output=True,
                               timeout=300, check=True)
                os.makedirs(args.output, exist_ok=True)
                difference = os.path.join(args.output, f"{name}-differences.png")
                problem = pictures.compare(linux_picture, os.path.join(work, picture), difference,
                                           *PICTURE_TOLERANCE)
                if problem:
                    kept = os.path.join(args.output, picture)
                    shutil.copy(os.path.join(work, picture), kept)
                    shutil.copy(linux_picture, os.path.join(args.output, f"{name}-linux.png"))
                    failures.append(f"--plot {name}: {problem}; drawn: {kept}, differences: {difference}")
                for leftover in (picture, linux_picture):
                    os.remove(os.path.join(work, leftover))

            svg = windows(["simulate", "--games", "10", "--plot", "Verlauf.svg"])
            lines = svg.stderr.decode(errors="replace").splitlines()
            if svg.returncode != 2 or len(lines) != 1 or "nur PNG" not in lines[0] or svg.stdout:
                failures.append(f"--plot .svg: status {svg.returncode}, output {svg.stdout!r}, errors {lines!r}")
            if os.path.exists(os.path.join(work, "Verlauf.svg")):
                failures.append("--plot .svg wrote a file")
            usage = windows(["simulate", "--help"])
            if "nur PNG" not in usage.stdout.decode(errors="replace"):
                failures.append("--help does not say that charts are PNG only")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for failure in failures:
        print("FAILED:", failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
