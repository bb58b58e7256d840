#!/usr/bin/env python3
"""kolvarin-sim's help, manual page and bash completion name the same options for each
command: the help as the program prints it, the manual page as groff reads it, and the
completion as bash runs it, with COMP_WORDS as bash sets them."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

PROGRAM = sys.argv[1]
PACKAGING = sys.argv[2]
MANUAL = os.path.join(PACKAGING, "kolvarin-sim.1")
COMPLETION = os.path.join(PACKAGING, "kolvarin-sim.bash-completion")
COMMANDS = ["simulate", "backtest", "exact", "sweep"]

# Sources the completion, shows how it is registered, then completes the words given
# after the cursor's index and prints the offers one a line.
COMPLETE = r"""
source "$1" || exit 1
complete -p kolvarin-sim
COMP_CWORD=$2
shift 2
COMP_WORDS=("$@")
_kolvarin_sim
printf '%s\n' "${COMPREPLY[@]}"
"""


def help_options(command):
    """The options listed under "Optionen:" in the command's help."""
    result = subprocess.run([PROGRAM, command, "--help"], capture_output=True, check=True, timeout=60)
    text = result.stdout.decode()
    listed = text.split("\nOptionen:\n", 1)[1].split("\n\n", 1)[0]
    return set(re.findall(r"^  (?:-h, )?(--[a-z-]+)", listed, re.MULTILINE))


def manual_options():
    """The options the manual page lists under each command's heading."""
    with open(MANUAL, encoding="utf-8") as file:
        lines = file.read().splitlines()
    options = {}
    command = None
    for index, line in enumerate(lines):
        heading = re.match(r'\.SS "kolvarin-sim (\w+)"', line)
        if heading:
            command = heading.group(1)
            options[command] = set()
        elif line.startswith(".SH"):
            command = None
        elif line == ".TP" and command:
            tag = lines[index + 1].replace("\\-", "-")
            options[command].update(re.findall(r"\\fB(--[a-z-]+)\\fR", tag))
    return options


class Documents(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory(prefix="kolvarin-sim-docs-")
        self.addCleanup(self.folder.cleanup)

    def complete(self, *words):
        """The completion's offers for the command line `words`, the cursor on the last."""
        result = subprocess.run(["bash", "--norc", "--noprofile", "-c", COMPLETE, "bash", COMPLETION,
                                 str(len(words) - 1), *words], capture_output=True, cwd=self.folder.name, timeout=60)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stderr, b"")
        registration, *offers = result.stdout.decode().splitlines()
        self.assertEqual(registration, "complete -F _kolvarin_sim kolvarin-sim")
        return set(offer for offer in offers if offer)

    def test_completion_is_valid_bash(self):
        result = subprocess.run(["bash", "-n", COMPLETION], capture_output=True, timeout=60)
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_help_manual_and_completion_name_the_same_options(self):
        manual = manual_options()
        self.assertEqual(sorted(manual), sorted(COMMANDS))
        for command in COMMANDS:
            with self.subTest(command=command):
                options = help_options(command)
                self.assertIn("--help", options)
                self.assertEqual(manual[command], options)
                self.assertEqual(self.complete("kolvarin-sim", command, "--"), options)
                self.assertEqual(self.complete("kolvarin-sim", command, "-"), options)

    def test_completion_offers_what_each_place_takes(self):
        for name in ("a.png", "b.SVG", "c.txt", "d.csv"):
            open(os.path.join(self.folder.name, name), "wb").close()
        os.mkdir(os.path.join(self.folder.name, "sub"))
        all_files = {"a.png", "b.SVG", "c.txt", "d.csv", "sub"}
        cases = [
            (["kolvarin-sim", ""], set(COMMANDS) | {"help", "--help"}),
            (["kolvarin-sim", "s"], {"simulate", "sweep"}),
            (["kolvarin-sim", "help", "e"], {"exact"}),
            (["kolvarin-sim", "spielen", "--"], set()),
            # Options already given are not offered again, in either spelling.
            (["kolvarin-sim", "simulate", "--games", "5", "--seed=3", "--t"], {"--target", "--threads"}),
            (["kolvarin-sim", "sweep", "--targets", "1", "--limits", "1", "--li"], set()),
            # Values: charts, tables or standard output, nothing for a number.
            (["kolvarin-sim", "backtest", "--plot", ""], {"a.png", "b.SVG", "sub"}),
            (["kolvarin-sim", "backtest", "--plot", "="], {"a.png", "b.SVG", "sub"}),
            (["kolvarin-sim", "backtest", "--plot", "=", "b"], {"b.SVG"}),
            (["kolvarin-sim", "backtest", "--trace", ""], {"d.csv", "sub", "-"}),
            (["kolvarin-sim", "sweep", "--csv", "-"], {"-"}),
            (["kolvarin-sim", "simulate", "--games", ""], set()),
            # Spin files for backtest only; after "--" no options.
            (["kolvarin-sim", "backtest", ""], all_files),
            (["kolvarin-sim", "backtest", "--json", "c"], {"c.txt"}),
            (["kolvarin-sim", "backtest", "--", "--"], set()),
            (["kolvarin-sim", "exact", ""], set()),
        ]
        for words, expected in cases:
            with self.subTest(words=words):
                self.assertEqual(self.complete(*words), expected)

    @unittest.skipUnless(shutil.which("groff"), "groff is not installed")
    def test_manual_page_reads_without_warnings(self):
        result = subprocess.run(["groff", "-man", "-ww", "-z", "-K", "utf8", MANUAL], capture_output=True, timeout=60)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stderr, b"")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
