#!/usr/bin/env python3
"""kolvarin-sim's help, manual page, bash completion and its document name the same
options for each command: the help as the program prints it, the manual page as groff
reads it, the completion as bash runs it, with COMP_WORDS as bash sets them, and the
options table of docs/kolvarin-sim.md."""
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
DOCUMENT = os.path.join(PACKAGING, os.pardir, "docs", "kolvarin-sim.md")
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


def differences(expected, found):
    """What one set of names has that the other lacks, both ways; empty when equal."""
    return sorted(f"missing {name}" for name in set(expected) - set(found)) + sorted(
        f"unexpected {name}" for name in set(found) - set(expected))


def help_text(*arguments):
    return subprocess.run([PROGRAM, *arguments], capture_output=True, check=True, timeout=60).stdout.decode()


def help_options(command):
    """The options listed under "Optionen:" in the command's help, with their aliases."""
    listed = help_text(command, "--help").split("\nOptionen:\n", 1)[1].split("\n\n", 1)[0]
    options = set()
    for alias, name in re.findall(r"^  (?:(-[a-z]), )?(--[a-z-]+)", listed, re.MULTILINE):
        options.update({name, alias} - {""})
    return options


def document_options():
    """The commands of each option in the options table of docs/kolvarin-sim.md."""
    with open(DOCUMENT, encoding="utf-8") as file:
        text = file.read()
    table = text.split("\n## Options\n", 1)[1].split("\n## ", 1)[0]
    options = {command: set() for command in COMMANDS}
    for line in table.splitlines():
        cells = [cell.strip() for cell in line.strip("|").split("|")]
        if len(cells) < 4 or not cells[0].startswith("`-"):
            continue
        names = re.findall(r"`(--?[a-z-]+)", cells[0])
        commands = COMMANDS if cells[1] in ("all", "") else [c.split(" ")[0] for c in cells[1].split(", ")]
        for command in commands:
            options[command].update(names)
    return options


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
            options[command].update(re.findall(r"\\fB(--?[a-z-]+)\\fR", tag))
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

    def test_differences_see_either_side(self):
        self.assertEqual(differences({"--a", "--b"}, {"--b", "--a"}), [])
        self.assertEqual(differences({"--a", "--b"}, {"--a"}), ["missing --b"])
        self.assertEqual(differences({"--a"}, {"--a", "--b"}), ["unexpected --b"])

    def test_help_manual_completion_and_document_name_the_same_options(self):
        manual = manual_options()
        document = document_options()
        self.assertEqual(sorted(manual), sorted(COMMANDS))
        for command in COMMANDS:
            with self.subTest(command=command):
                options = help_options(command)
                self.assertTrue({"--help", "-h", "--json", "--plot"} <= options)
                self.assertEqual(differences(options, manual[command]), [])
                self.assertEqual(differences(options, document[command]), [])
                # A command that reads files also takes "--" and "-" for standard input.
                extra = {"--", "-"} if command == "backtest" else set()
                self.assertEqual(differences(options | extra, self.complete("kolvarin-sim", command, "-")), [])
                long_options = {option for option in options | extra if option.startswith("--")}
                self.assertEqual(differences(long_options, self.complete("kolvarin-sim", command, "--")), [])

    def test_completion_offers_what_each_place_takes(self):
        for name in ("a.png", "b.SVG", "c.txt", "d.csv"):
            open(os.path.join(self.folder.name, name), "wb").close()
        os.mkdir(os.path.join(self.folder.name, "sub"))
        all_files = {"a.png", "b.SVG", "c.txt", "d.csv", "sub"}
        cases = [
            (["kolvarin-sim", ""], set(COMMANDS) | {"help", "--help", "-h", "--version"}),
            (["kolvarin-sim", "--v"], {"--version"}),
            (["kolvarin-sim", "s"], {"simulate", "sweep"}),
            (["kolvarin-sim", "help", "e"], {"exact"}),
            (["kolvarin-sim", "spielen", "--"], set()),
            # Options already given are not offered again, in either spelling.
            (["kolvarin-sim", "simulate", "--games", "5", "--seed=3", "--t"], {"--target", "--threads"}),
            (["kolvarin-sim", "sweep", "--targets", "1", "--limits", "1", "--li"], set()),
            (["kolvarin-sim", "exact", "-"], {"--start", "--target", "--limit", "--max-coups", "--json", "--plot",
                                              "--help", "-h"}),
            # Options excluded by one given are not offered.
            (["kolvarin-sim", "sweep", "--json", "--cs"], {"--csv-format"}),
            (["kolvarin-sim", "sweep", "--csv=-", "--j"], set()),
            (["kolvarin-sim", "backtest", "--restart", "--t"], {"--target", "--trace"}),
            (["kolvarin-sim", "backtest", "--restart", "--p"], set()),
            (["kolvarin-sim", "backtest", "--through", "--r"], set()),
            (["kolvarin-sim", "backtest", "--plot", "a.png", "--r"], set()),
            (["kolvarin-sim", "backtest", "--json", "--r"], {"--restart"}),
            (["kolvarin-sim", "backtest", "--csv-format", ""], {"de", "plain"}),
            (["kolvarin-sim", "sweep", "--csv-format", "=", "p"], {"plain"}),
            # Values: charts, tables or standard output, nothing for a number.
            (["kolvarin-sim", "backtest", "--plot", ""], {"a.png", "b.SVG", "sub"}),
            (["kolvarin-sim", "backtest", "--plot", "="], {"a.png", "b.SVG", "sub"}),
            (["kolvarin-sim", "backtest", "--plot", "=", "b"], {"b.SVG"}),
            (["kolvarin-sim", "backtest", "--trace", ""], {"d.csv", "sub", "-"}),
            (["kolvarin-sim", "sweep", "--csv", "-"], {"-"}),
            (["kolvarin-sim", "simulate", "--games", ""], set()),
            # Spin files for backtest only, and "-" for standard input; after "--" no options.
            (["kolvarin-sim", "backtest", ""], all_files | {"-"}),
            (["kolvarin-sim", "backtest", "-"], set(help_options("backtest")) | {"--", "-"}),
            (["kolvarin-sim", "backtest", "--", "-"], {"-"}),
            (["kolvarin-sim", "backtest", "--json", "c"], {"c.txt"}),
            (["kolvarin-sim", "backtest", "--", "--"], set()),
            (["kolvarin-sim", "exact", ""], set()),
        ]
        for words, expected in cases:
            with self.subTest(words=words):
                self.assertEqual(self.complete(*words), expected)

    @unittest.skipUnless(shutil.which("shellcheck"), "shellcheck is not installed")
    def test_completion_passes_shellcheck(self):
        result = subprocess.run(["shellcheck", "--shell=bash", COMPLETION], capture_output=True, timeout=60)
        self.assertEqual(result.returncode, 0, result.stdout.decode() + result.stderr.decode())

    def test_help_and_manual_state_how_a_command_line_is_read(self):
        """What holds for every command line, in the general help and in the manual page."""
        general = " ".join(help_text("--help").split())
        backtest = " ".join(help_text("backtest", "--help").split())
        with open(MANUAL, encoding="utf-8") as file:
            manual = " ".join(file.read().replace("\\-", "-").split())
        for text, needed in [
            (general, ["kolvarin-sim help BEFEHL", "(--games=1000)", "„--“ beendet die Optionen",
                       "Fortschrittsbalken", "--version"]),
            (backtest, ["CRLF", "Byte-Order-Mark", "„-“ als DATEI liest die Standardeingabe"]),
            (manual, ["kolvarin-sim help COMMAND", "(--games=1000)", '"--" ends the options', "progress bar",
                      "CRLF", "byte-order mark", '"-" as a FILE reads standard input', "--version",
                      "the Windows program draws PNG only"]),
        ]:
            for phrase in needed:
                with self.subTest(phrase=phrase):
                    self.assertIn(phrase, text)

    @unittest.skipUnless(shutil.which("groff"), "groff is not installed")
    def test_manual_page_reads_without_warnings(self):
        result = subprocess.run(["groff", "-man", "-ww", "-z", "-K", "utf8", MANUAL], capture_output=True, timeout=60)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stderr, b"")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
