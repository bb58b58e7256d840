#!/usr/bin/env python3
"""kolvarin-sim from outside: exit statuses, usage errors, the JSON report, the
trace on standard output, file errors with line and column, output files that never
destroy an input or leave a partial file, and that nothing is written but the files
named."""
import csv
import fcntl
import io
import json
import os
import random
import re
import select
import resource
import signal
import subprocess
import struct
import sys
import tempfile
import termios
import threading
import time
import tty
import unittest

PROGRAM = sys.argv[1]
DATA = sys.argv[2]
EXAMPLE = os.path.join(DATA, "example.txt")
# Three games at start 100, target 20, maximum loss 10 (see the file's comment).
RESTART = os.path.join(DATA, "restart.txt")
SOURCE = os.path.normpath(os.path.join(DATA, "..", "..", ".."))
# Built with AddressSanitizer, which reserves far more address space than any limit
# below and ends the run itself when an allocation fails.
SANITIZED = os.environ.get("KOLVARIN_SIM_SANITIZED") == "1"


def grouped(number):
    """A whole number as the program writes it: thousands grouped by dots."""
    return f"{number:,}".replace(",", ".")


def run(*arguments, cwd=None, timeout=120, **options):
    return subprocess.run([PROGRAM, *arguments], capture_output=True, cwd=cwd, timeout=timeout, **options)


def address_space(mebibytes):
    """Options for run() that limit the program's address space (none when sanitized)."""
    if SANITIZED:
        return {}
    return {"preexec_fn": lambda: resource.setrlimit(resource.RLIMIT_AS, (mebibytes * 2**20, mebibytes * 2**20))}


def example_bytes():
    with open(EXAMPLE, "rb") as file:
        return file.read()


def help_hint(arguments):
    """What every refusal of a command line ends with: the help of its command."""
    command = arguments[0] + " " if arguments and arguments[0] in ("simulate", "backtest", "exact", "sweep") else ""
    return f" (Hilfe: kolvarin-sim {command}--help)"


def limited_file_size(size):
    """For preexec_fn: a file-size limit of `size` bytes, with SIGXFSZ at its default
    action (ending the process), as a shell's ulimit -f leaves it."""
    def limit():
        signal.signal(signal.SIGXFSZ, signal.SIG_DFL)
        resource.setrlimit(resource.RLIMIT_FSIZE, (size, size))
    return limit


# The signals that end the program after it removed its temporary files.
ENDING_SIGNALS = (signal.SIGINT, signal.SIGQUIT, signal.SIGTERM, signal.SIGHUP)


def default_signals(ignored=()):
    """For preexec_fn: the signals' default actions, also when started where they are
    ignored; those in `ignored` ignored, as nohup or trap '' leave them. No core file."""
    def set_signals():
        resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
        for signum in (*ENDING_SIGNALS, signal.SIGPIPE, signal.SIGVTALRM):
            signal.signal(signum, signal.SIG_IGN if signum in ignored else signal.SIG_DFL)
    return set_signals


_generated_locales = []


def decimal_point(environment):
    """The decimal point of the locale the environment names, or None when the C library
    cannot load that locale."""
    probe = [sys.executable, "-c", "import locale, sys\n"
             "try:\n    locale.setlocale(locale.LC_ALL, '')\nexcept locale.Error:\n    sys.exit(3)\n"
             "print(locale.localeconv()['decimal_point'])"]
    result = subprocess.run(probe, env=environment, capture_output=True, text=True)
    return result.stdout.strip() if result.returncode == 0 else None


def german_environment(test):
    """The environment for a German locale: installed, given in LOCPATH (ctest generates it
    into the build tree), or else generated here from the locale definitions. A German
    case left out in silence would pass while checking nothing: no locale is a failure."""
    environment = dict(os.environ, LANG="de_DE.UTF-8", LC_ALL="de_DE.UTF-8")
    if decimal_point(environment) != ",":
        if not _generated_locales:
            _generated_locales.append(tempfile.TemporaryDirectory(prefix="kolvarin-sim-locale-"))
            subprocess.run(["localedef", "-i", "de_DE", "-f", "UTF-8",
                            os.path.join(_generated_locales[0].name, "de_DE.UTF-8")], capture_output=True)
        environment["LOCPATH"] = _generated_locales[0].name
    test.assertEqual(decimal_point(environment), ",",
                     "no German locale and none could be generated (localedef and the package locales are needed)")
    return environment


def peak_memory_kib(*arguments):
    """The peak resident memory of one run. A process's peak includes the memory of the
    one it was forked from, so the run is forked by a bare interpreter of its own (some
    5 MiB, about what the program itself takes) rather than by this one."""
    probe = ("import os, sys\n"
             "pid = os.fork()\n"
             "if pid == 0:\n"
             "    os.dup2(os.open(os.devnull, os.O_WRONLY), 1)\n"
             "    os.execv(sys.argv[1], sys.argv[1:])\n"
             "_, status, usage = os.wait4(pid, 0)\n"
             "print(usage.ru_maxrss)\n"
             "sys.exit(os.waitstatus_to_exitcode(status))\n")
    result = subprocess.run([sys.executable, "-I", "-S", "-c", probe, PROGRAM, *arguments], capture_output=True,
                            check=True, timeout=120)
    return int(result.stdout)


class CommandLine(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory(prefix="kolvarin-sim-cli-")
        self.addCleanup(self.folder.cleanup)

    def write(self, name, content):
        path = os.path.join(self.folder.name, name)
        with open(path, "wb") as file:
            file.write(content)
        return path

    def test_usage_errors_are_one_line_with_status_2(self):
        cases = [
            [],
            ["spielen"],
            ["simulate", "--unknown"],
            ["simulate", "--games", "0"],
            ["simulate", "--games", "-5"],
            ["simulate", "--games"],
            ["simulate", "--threads", "0"],
            ["simulate", "--start", "abc"],
            ["simulate", "--start", "2147483648"],
            ["simulate", "--start", "+-5"],
            ["simulate", "--games", "12x"],
            # Levels outside the engine's 32-bit range.
            ["simulate", "--start", "2147483647", "--target", "1"],
            ["simulate", "--start", "-2147483648", "--limit", "1"],
            ["backtest", EXAMPLE, "--start", "2147483647", "--target", "1"],
            ["simulate", "--plot", "bild.jpg"],
            ["simulate", "--through"],
            ["simulate", "datei.txt"],
            ["backtest"],
            ["backtest", EXAMPLE, "--games", "5"],
            ["backtest", EXAMPLE, "--json=ja"],
            ["backtest", os.path.join(self.folder.name, "fehlt.txt")],
            ["backtest", self.folder.name],
            ["simulate", "--plot", os.path.join(self.folder.name, "fehlt", "bild.png")],
            ["backtest", EXAMPLE, "--trace", os.path.join(self.folder.name, "fehlt", "spur.csv")],
            # A restarted file has no single game to play through or to draw.
            ["backtest", EXAMPLE, "--restart", "--through"],
            ["backtest", EXAMPLE, "--restart", "--plot", "bild.png"],
            ["exact", "--start", "2147483647", "--target", "1"],
            ["exact", "--games", "5"],
            ["exact", "datei.txt"],
            ["exact", "--max-coups", "0"],
            # An exact computation that would take minutes.
            ["exact", "--target", "100000000"],
            ["exact", "--target", "5000", "--limit", "5000", "--max-coups", "100000000"],
            # Bad grids: A > B, STEP <= 0, more than 10^6 points, malformed, missing,
            # levels out of the 32-bit range, a grid that would take minutes.
            ["sweep", "--targets", "50:10:5", "--limits", "10:50:5"],
            ["sweep", "--targets", "10:50:0", "--limits", "10:50:5"],
            ["sweep", "--targets", "10:50:5", "--limits", "10:50:-5"],
            ["sweep", "--targets", "1:1001:1", "--limits", "1:1000:1"],
            ["sweep", "--targets", "10:50", "--limits", "10:50:5"],
            ["sweep", "--targets", "10:50:5"],
            ["sweep", "--targets", "2147483647", "--limits", "10"],
            ["sweep", "--targets", "100000000", "--limits", "100000000"],
            ["sweep", "--targets", "10", "--limits", "10", "--target", "10"],
            ["sweep", "--targets", "10", "--limits", "10", "--json", "--csv", "-"],
            ["sweep", "--targets", "10", "--limits", "10", "--csv", os.path.join(self.folder.name, "fehlt", "t.csv")],
            # Numbers above their range, and an option given twice.
            ["simulate", "--threads", "1025"],
            ["simulate", "--games", "9223372036854775808"],
            ["simulate", "--games", "5", "--games", "5"],
            ["backtest", EXAMPLE, "--json", "--json"],
        ]
        for arguments in cases:
            with self.subTest(arguments=arguments):
                result = run(*arguments, cwd=self.folder.name)
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertEqual(result.stdout, b"")
                lines = result.stderr.decode().splitlines()
                self.assertEqual(len(lines), 1, lines)
                self.assertTrue(lines[0].startswith("kolvarin-sim: "), lines)
                self.assertTrue(lines[0].endswith(help_hint(arguments)), lines)
        self.assertEqual(os.listdir(self.folder.name), [])

    def test_simulate_refuses_only_games_whose_balance_could_leave_the_32_bit_range(self):
        """A game ends at its first notice, so its balance goes at most 7 (a stake) below
        the loss level and 29 (a win of 36 on the coup after a stake) above the target
        level, whatever the cap; a start beyond a level ends it on its first coup. Else
        the cap must keep start ± 36 a coup in the range."""
        refusal = ("kolvarin-sim: Anfangssaldo {}, Gewinnvorgabe {} und maximaler Verlust {} können den Saldo aus dem "
                   "Zahlenbereich führen: S + T höchstens 2.147.483.618 und S - L mindestens -2.147.483.641{} "
                   "(Hilfe: kolvarin-sim simulate --help)\n")
        cases = [
            # start, target, limit, max coups; the end of the refusal, or None for accepted
            (100, 50, 50, 2147483647, None),
            (2147483000, 0, 50, 1000, None),
            (2147483618, 0, 50, 1000, None),  # the highest target level
            (2147483619, 0, 50, 1000, ""),
            (2147483647, 0, 50, 1, ""),
            (-2147483641, 50, 0, 1000, None),  # the lowest loss level
            (-2147483642, 50, 0, 1000, ""),
            # Levels too near the ends of the range, but a start already beyond one of them.
            (2147483647, -1, 50, 1000, None),
            (-2147483648, 50, -1, 1000, None),
            # Within 2 coups of 36 the balance stays below 2147483647, not within 3.
            (2147483547, 80, 50, 2, None),
            (2147483547, 80, 50, 3, ", oder --max-coups höchstens 2"),
        ]
        for start, target, limit, max_coups, refused in cases:
            with self.subTest(start=start, target=target, limit=limit, max_coups=max_coups):
                result = run("simulate", "--start", str(start), "--target", str(target), "--limit", str(limit),
                             "--max-coups", str(max_coups), "--games", "1000", "--json")
                if refused is None:
                    self.assertEqual((result.returncode, result.stderr), (0, b""))
                else:
                    self.assertEqual(result.returncode, 2)
                    self.assertEqual(result.stdout, b"")
                    self.assertEqual(result.stderr.decode(),
                                     refusal.format(grouped(start), grouped(target), grouped(limit), refused))
        # At the highest target level and the lowest loss level the games reach the ends
        # of the range and play as they do from a start of 1000 (compared without the
        # exact figures, which the edges do not get: exact wants 36 above the target level).
        def played(start, target, limit):
            report = json.loads(run("simulate", "--start", str(start), "--target", str(target), "--limit",
                                    str(limit), "--games", "2000", "--json").stdout)
            counts = [report[name] for name in ("games", "coups", "betting_coups", "hits")]
            counts += [report["stopped"][reason]["games"] for reason in ("target", "limit", "cap")]
            return counts, report["mean_final_balance"] - start
        for start, target, limit in ((2147483618, 0, 50), (-2147483641, 50, 0)):
            with self.subTest(start=start):
                counts, mean_change = played(start, target, limit)
                shifted_counts, shifted_mean_change = played(1000, target, limit)
                self.assertEqual(counts, shifted_counts)
                self.assertAlmostEqual(mean_change, shifted_mean_change, delta=1e-6)

    def test_version_is_the_projects(self):
        with open(os.path.join(SOURCE, "CMakeLists.txt"), encoding="utf-8") as file:
            version = re.search(r"project\(kolvarin VERSION ([0-9.]+)", file.read()).group(1)
        result = run("--version")
        self.assertEqual((result.returncode, result.stdout, result.stderr),
                         (0, f"kolvarin-sim {version}\n".encode(), b""))
        self.assertEqual(run("--version", "simulate").returncode, 2)

    def test_help(self):
        result = run("--help")
        self.assertEqual(result.returncode, 0)
        self.assertIn("kolvarin-sim simulate", result.stdout.decode())
        # Each command's own help, however asked for.
        for arguments in (["backtest", "--help"], ["backtest", EXAMPLE, "-h"], ["help", "backtest"]):
            with self.subTest(arguments=arguments):
                result = run(*arguments)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertTrue(result.stdout.decode().startswith("Aufruf: kolvarin-sim backtest DATEI..."))

    def test_signs_and_grids_are_read_alike(self):
        grid = json.loads(run("sweep", "--targets", "+50", "--limits", "+50", "--json").stdout)
        level = json.loads(run("exact", "--target", "+50", "--limit", "+50", "--json").stdout)
        self.assertEqual(grid["points"][0]["target_chance"], level["stopped"]["target"])
        result = run("sweep", "--targets", "10:99999999999:5", "--limits", "10")
        self.assertEqual(result.returncode, 2)
        self.assertIn("99999999999 liegt außerhalb von -2.147.483.648 bis 2.147.483.647", result.stderr.decode())
        # A word that is no number is not answered with a range.
        result = run("simulate", "--target", "abc")
        self.assertEqual(result.stderr.decode(),
                         "kolvarin-sim: Option --target: „abc“ ist keine ganze Zahl (Hilfe: kolvarin-sim simulate --help)\n")

    def test_exit_status_of_a_file_that_cannot_be_opened_is_documented_alike(self):
        result = run("backtest", os.path.join(self.folder.name, "fehlt.txt"))
        self.assertEqual(result.returncode, 2)
        for arguments in (["--help"], ["backtest", "--help"]):
            help_text = " ".join(run(*arguments).stdout.decode().split())
            self.assertIn("2 ein falscher Aufruf; eine Datei, die sich nicht öffnen oder anlegen lässt", help_text)
        with open(os.path.join(SOURCE, "packaging", "kolvarin-sim.1"), encoding="utf-8") as file:
            text = " ".join(file.read().split())
        self.assertIn(".B 2 a wrong command line; a file that cannot be opened or created", text)
        with open(os.path.join(SOURCE, "docs", "kolvarin-sim.md"), encoding="utf-8") as file:
            text = " ".join(file.read().split())
        self.assertIn("2 for a wrong command line; a file that cannot be opened or created", text)

    def test_simulate_json_is_one_object_with_plain_numbers(self):
        result = run("simulate", "--games", "3000", "--json", "--threads", "2", cwd=self.folder.name)
        self.assertEqual(result.returncode, 0, result.stderr)
        report = json.loads(result.stdout)
        self.assertEqual(report["command"], "simulate")
        self.assertEqual(report["settings"], {"games": 3000, "max_coups": 1000, "start": 100, "target": 50,
                                              "limit": 50, "seed": 1})
        self.assertEqual(report["games"], 3000)
        # The figures of this seeded run.
        stopped = report["stopped"]
        self.assertEqual({key: stopped[key]["games"] for key in stopped}, {"target": 1274, "limit": 1726, "cap": 0})
        self.assertEqual((report["coups"], report["betting_coups"], report["hits"]), (101474, 43029, 8184))
        for key, low, high in (("target", 0.4070864, 0.4424397), ("limit", 0.5575603, 0.5929136), ("cap", 0, 0.0012788)):
            self.assertAlmostEqual(stopped[key]["ci95"][0], low, places=6)
            self.assertAlmostEqual(stopped[key]["ci95"][1], high, places=6)
        # No game hit the cap: the interval starts at exactly 0.
        self.assertEqual(stopped["cap"]["ci95"][0], 0)
        result_per_coup = report["result_per_betting_coup"]
        self.assertAlmostEqual(result_per_coup["mean"], -0.1528969, places=6)
        self.assertAlmostEqual(result_per_coup["ci95"][0], -0.2863924, places=6)
        self.assertAlmostEqual(result_per_coup["ci95"][1], -0.0194013, places=6)
        self.assertAlmostEqual(result_per_coup["exact"], -7 / 37)
        self.assertEqual(report["hits"] / report["betting_coups"], report["hit_rate"])
        # The same numbers whatever the thread count; nothing else written.
        again = run("simulate", "--games", "3000", "--json", "--threads", "1")
        self.assertEqual(again.stdout, result.stdout)
        self.assertEqual(os.listdir(self.folder.name), [])

    def test_text_report_is_german(self):
        result = run("simulate", "--games", "2000")
        self.assertEqual(result.returncode, 0)
        text = result.stdout.decode()
        for phrase in ("2.000 Spielen", "Gewinnziel erreicht", "Verlustgrenze erreicht", "Coup-Grenze erreicht",
                       "Stücke", "exakt -7/37 = -0,1892 Stücke",
                       # No game reached the cap: the interval is written in one format from exactly 0.
                       "  Coup-Grenze erreicht          0,00 %     0,00 % bis "):
            self.assertIn(phrase, text)

    def test_result_per_betting_coup_is_named_with_its_sign(self):
        result = run("backtest", EXAMPLE)
        self.assertEqual(result.returncode, 0, result.stderr)
        text = result.stdout.decode()
        # The worked example wins 29 + 29 - 7 on three betting coups: a gain of 17 per coup.
        self.assertIn("Ergebnis je Wettcoup          +17,0000 Stücke", text)
        self.assertIn("exakt -7/37 = -0,1892 Stücke", text)
        self.assertNotIn("Kosten", text)
        report = json.loads(run("backtest", EXAMPLE, "--json").stdout)
        self.assertEqual(report["result_per_betting_coup"]["mean"], 17)
        self.assertNotIn("cost_per_betting_coup", report)

    def test_through_ends_every_file_at_its_end_and_counts_first_notices_apart(self):
        report = json.loads(run("backtest", EXAMPLE, EXAMPLE, "--through", "--json").stdout)
        self.assertEqual([file["stop"] for file in report["files"]], ["end", "end"])
        self.assertEqual({key: value["games"] for key, value in report["stopped"].items()},
                         {"target": 0, "limit": 0, "end": 2})
        self.assertEqual(report["first_notices"], {"target": 2, "limit": 0, "none": 0})
        text = run("backtest", EXAMPLE, "--through").stdout.decode()
        self.assertIn("  Dateiende erreicht          100,00 %", text)
        self.assertIn("  Gewinnziel erreicht           0,00 %", text)
        self.assertIn("erste Mitteilung: Gewinnziel erreicht bei Coup 11, Saldo 151 Stücke", text)

    def test_exact_json_gives_the_exact_figures_of_the_defaults(self):
        result = run("exact", "--json", cwd=self.folder.name)
        self.assertEqual(result.returncode, 0, result.stderr)
        report = json.loads(result.stdout)
        self.assertEqual(report["command"], "exact")
        self.assertEqual(report["settings"], {"max_coups": None, "start": 100, "target": 50, "limit": 50})
        self.assertAlmostEqual(report["stopped"]["target"], 0.421078501, places=9)
        self.assertAlmostEqual(report["stopped"]["target"] + report["stopped"]["limit"], 1, places=12)
        self.assertEqual(report["stopped"]["cap"], 0)
        self.assertLess(report["undecided"], 1e-12)
        # The distributions add up, agree with the means, and hold only balances beyond a level.
        balances = report["final_balances"]
        self.assertAlmostEqual(sum(p for _, p in balances), 1, places=10)
        self.assertAlmostEqual(sum(b * p for b, p in balances), report["mean_final_balance"], places=6)
        self.assertTrue(all(b < 50 or b > 150 for b, _ in balances))
        self.assertAlmostEqual(sum(k * p for k, p in enumerate(report["coups"])), report["coups_per_game"]["mean"],
                               places=6)
        # The result is -7/37 per betting coup, less the stake deducted at the limit but never played.
        expected = -7 / 37 * report["betting_coups_per_game"]["mean"] - 7 * report["stopped"]["limit"]
        self.assertAlmostEqual(report["mean_result"], expected, places=9)
        self.assertEqual(report["mean_result"], report["mean_final_balance"] - 100)
        text = run("exact").stdout.decode()
        self.assertIn("  Gewinnziel erreicht          42,1078501 %", text)
        self.assertIn("weniger als 10^-12 offen", text)
        self.assertEqual(os.listdir(self.folder.name), [])

    def test_exact_agrees_with_a_seeded_simulation(self):
        games = 20000
        simulated = json.loads(run("simulate", "--games", str(games), "--seed", "7", "--json").stdout)
        exact = json.loads(run("exact", "--max-coups", "1000", "--json").stdout)
        for key in ("target", "limit", "cap"):
            p = exact["stopped"][key]
            share = simulated["stopped"][key]["share"]
            # The simulation carries the same exact figure beside its estimate.
            self.assertAlmostEqual(simulated["stopped"][key]["exact"], p, places=12)
            error = (p * (1 - p) / games) ** 0.5
            self.assertLessEqual(abs(share - p), 4 * error + 1e-12, key)
        self.assertAlmostEqual(simulated["coups_per_game"]["exact_mean"], exact["coups_per_game"]["mean"], places=9)
        text = run("simulate", "--games", "1000").stdout.decode()
        self.assertRegex(text, r"Gewinnziel erreicht .* exakt 42,11 %")

    def test_sweep_csv_has_a_row_per_pair_that_agrees_with_exact(self):
        result = run("sweep", "--targets", "20:60:20", "--limits", "30:50:10", "--csv", "-", cwd=self.folder.name)
        self.assertEqual(result.returncode, 0, result.stderr)
        rows = list(csv.DictReader(io.StringIO(result.stdout.decode())))
        self.assertEqual(list(rows[0]), ["target", "limit", "target_chance", "limit_chance", "cap_chance",
                                         "expected_result", "expected_coups", "expected_betting_coups"])
        self.assertEqual([(int(row["target"]), int(row["limit"])) for row in rows],
                         [(t, l) for t in (20, 40, 60) for l in (30, 40, 50)])
        # In a file the German form, which a German spreadsheet opens by double-click;
        # each form on request in either place.
        table = os.path.join(self.folder.name, "tabelle.csv")
        forms = [([], "-", ","), ([], table, ";"), (["--csv-format", "de"], "-", ";"),
                 (["--csv-format=plain"], table, ",")]
        for options, target, separator in forms:
            with self.subTest(options=options, target=target):
                written = run("sweep", "--targets", "20:60:20", "--limits", "30:50:10", "--csv", target, *options)
                self.assertEqual(written.returncode, 0, written.stderr)
                if target != "-":
                    with open(target, encoding="utf-8") as file:
                        written_text = file.read()
                    os.remove(target)
                else:
                    written_text = written.stdout.decode()
                table_rows = list(csv.DictReader(io.StringIO(written_text), delimiter=separator))
                self.assertEqual(len(table_rows), 9)
                decimal = "," if separator == ";" else "."
                self.assertEqual(float(table_rows[-1]["target_chance"].replace(decimal, ".")),
                                 float(rows[-1]["target_chance"]))
                self.assertIn(decimal, table_rows[-1]["expected_result"])
        row = rows[-1]
        exact = json.loads(run("exact", "--target", "60", "--limit", "50", "--json").stdout)
        self.assertAlmostEqual(float(row["target_chance"]), exact["stopped"]["target"], places=12)
        self.assertAlmostEqual(float(row["expected_result"]), exact["mean_result"], places=9)
        self.assertAlmostEqual(float(row["expected_coups"]), exact["coups_per_game"]["mean"], places=9)
        self.assertAlmostEqual(float(row["expected_betting_coups"]), exact["betting_coups_per_game"]["mean"], places=9)
        self.assertEqual(os.listdir(self.folder.name), [])
        # The same figures as JSON, and the text table names every pair.
        report = json.loads(run("sweep", "--targets", "20:60:20", "--limits", "30:50:10", "--json").stdout)
        self.assertEqual(len(report["points"]), 9)
        self.assertEqual(report["points"][-1]["target_chance"], float(row["target_chance"]))
        text = run("sweep", "--targets", "20:60:20", "--limits", "30:50:10").stdout.decode()
        self.assertIn("Exakte Rechnung für 9 Paare", text)

    # The exact computations at their edges and limits.

    def test_sweep_points_at_the_edges_equal_the_single_games(self):
        cases = [
            (["--targets", "0", "--limits", "0"], ["--target", "0", "--limit", "0"]),  # distance 0 alone
            (["--targets", "0", "--limits", "50"], ["--target", "0", "--limit", "50"]),  # start on the target level
            (["--targets", "50", "--limits", "50", "--max-coups", "10"], ["--max-coups", "10"]),
        ]
        for grid, single in cases:
            with self.subTest(grid=grid):
                swept = run("sweep", *grid, "--csv", "-")
                self.assertEqual(swept.returncode, 0, swept.stderr)
                [row] = list(csv.DictReader(io.StringIO(swept.stdout.decode())))
                exact = json.loads(run("exact", *single, "--json").stdout)
                for column, key in (("target_chance", "target"), ("limit_chance", "limit"), ("cap_chance", "cap")):
                    self.assertAlmostEqual(float(row[column]), exact["stopped"][key], places=12)
                self.assertAlmostEqual(float(row["expected_result"]), exact["mean_result"], places=9)
        exact = json.loads(run("exact", "--target", "0", "--limit", "50", "--json").stdout)
        self.assertAlmostEqual(exact["stopped"]["target"], 0.7246, places=4)

    def test_exact_requests_beyond_time_or_memory_are_refused_before_they_start(self):
        # Under a limit of 2.5 GB of address space: a request that allocated first
        # would fail there instead of being refused.
        limited = address_space(2500)
        cases = [
            (["sweep", "--targets", "1:1000000:1", "--limits", "10"], "Minuten"),
            (["sweep", "--start", "0", "--targets", "-2147483648:2147483611:1", "--limits",
              "-2147483647:2147483641:1"], "Raster mit 18.446.743.889.025.958.140 Punkten"),
            (["sweep", "--targets", "50:51:1", "--limits", "50", "--max-coups", "600000"], "Minuten"),
            (["sweep", "--targets", "5000000:5000001:1", "--limits", "5000000", "--threads", "2"], "Speicher"),
            (["exact", "--max-coups", "1", "--target", "500000000", "--limit", "500000000"], "Speicher"),
        ]
        for arguments, reason in cases:
            with self.subTest(arguments=arguments):
                if arguments[0] == "sweep":
                    arguments = arguments + ["--csv", "out.csv"]
                result = run(*arguments, cwd=self.folder.name, **limited)
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertEqual(result.stdout, b"")
                message = result.stderr.decode()
                self.assertEqual(message.count("\n"), 1, message)
                self.assertIn(reason, message)
                self.assertEqual(os.listdir(self.folder.name), [])
        # Beside a simulation, the exact figures are left out instead.
        result = run("simulate", "--games", "10", "--max-coups", "1", "--target", "500000000", "--limit", "500000000",
                     **limited)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertNotIn("exakt 0", result.stdout.decode())

    @unittest.skipIf(SANITIZED, "AddressSanitizer ends the run itself when an allocation fails")
    def test_a_sweep_thread_out_of_memory_ends_the_run_cleanly(self):
        # Two band solves of some 700 MB each, within the bound but not within the
        # address space the run gets.
        result = run("sweep", "--start", "0", "--targets", "1000000:1000001:1", "--limits", "1000000", "--threads",
                     "2", "--csv", "g.csv", cwd=self.folder.name, **address_space(600))
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertEqual(result.stderr.decode(), "kolvarin-sim: zu wenig Speicher\n")
        self.assertEqual(os.listdir(self.folder.name), [])

    def test_a_cap_that_cannot_bind_gives_the_figures_without_it(self):
        free = json.loads(run("exact", "--json").stdout)
        for cap in ("1000", "2147483647"):
            with self.subTest(cap=cap):
                result = run("exact", "--max-coups", cap, "--json")
                self.assertEqual(result.returncode, 0, result.stderr)
                capped = json.loads(result.stdout)
                self.assertAlmostEqual(capped["stopped"]["target"], free["stopped"]["target"], places=12)
                self.assertLess(capped["stopped"]["cap"], 1e-12)
                self.assertAlmostEqual(capped["coups_per_game"]["mean"], free["coups_per_game"]["mean"], places=9)
                self.assertEqual(capped["betting_coups_per_game"]["median"], 12)

    def test_restart_plays_every_game_of_a_file(self):
        result = run("backtest", RESTART, "--restart", "--target", "20", "--limit", "10", "--json")
        self.assertEqual(result.returncode, 0, result.stderr)
        report = json.loads(result.stdout)
        games = [(g["first_coup"], g["coups"], g["final_balance"], g["stop"]) for g in report["files"][0]["games"]]
        self.assertEqual(games, [(1, 8, 86, "limit"), (9, 8, 129, "target"), (17, 3, 100, "end")])
        self.assertEqual({key: value["games"] for key, value in report["stopped"].items()},
                         {"target": 1, "limit": 1, "end": 1})
        # Worked by hand: here the first bet decides (a hit reaches 129, a miss bets again
        # at 86), so P(target) = 7/37; one target in two finished games has the
        # two-sided p-value P(1) + P(2) of Binomial(2, 7/37).
        comparison = report["exact_comparison"]
        p = 7 / 37
        self.assertEqual((comparison["finished_games"], comparison["target_games"]), (2, 1))
        self.assertAlmostEqual(comparison["exact_target_probability"], p, places=12)
        self.assertAlmostEqual(comparison["p_value"], 2 * p * (1 - p) + p * p, places=9)
        self.assertEqual(comparison["mean_result"], (-14 + 29) / 2)
        self.assertAlmostEqual(comparison["exact_mean_result"], 29 * p - 14 * (1 - p), places=9)
        text = run("backtest", RESTART, "--restart", "--target", "20", "--limit", "10").stdout.decode()
        for phrase in ("3 Spiele: 1 mit Gewinnziel, 1 mit Verlustgrenze, 1 am Dateiende unvollendet",
                       "Spiele mit Gewinnziel       1 von 2 = 50,00 %, exakt 18,9189 %",
                       "p-Wert                      0,3426 (exakter Binomialtest, zweiseitig)"):
            self.assertIn(phrase, text)
        # The trace names each coup's game and counts coups within it.
        trace = run("backtest", RESTART, "--restart", "--target", "20", "--limit", "10", "--trace", "-")
        rows = list(csv.reader(io.StringIO(trace.stdout.decode())))
        self.assertEqual(rows[0][:2], ["game", "coup"])
        self.assertEqual([row[:2] for row in rows[8:11]], [["1", "8"], ["2", "1"], ["2", "2"]])

    def test_restart_names_the_files_coups(self):
        # The first notice is the end of the first game (coup 8), not of a later one.
        report = json.loads(run("backtest", RESTART, "--restart", "--target", "20", "--limit", "10", "--json").stdout)
        self.assertEqual(report["files"][0]["first_notice"], {"reason": "limit", "coup": 8, "balance": 86})
        text = run("backtest", RESTART, "--restart", "--target", "20", "--limit", "10").stdout.decode()
        self.assertIn("3 Spiele: 1 mit Gewinnziel, 1 mit Verlustgrenze, 1 am Dateiende unvollendet", text)
        # Near the top of the range the second game's hit (file coup 16, its coup 8)
        # leaves no room for the next coup: file coup 17, the game's coup 9.
        result = run("backtest", RESTART, "--restart", "--start", "2147483583", "--target", "63", "--limit", "10")
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stdout, b"")
        self.assertEqual(result.stderr.decode(), f"kolvarin-sim: {RESTART}: bei Coup 17 könnte der Saldo den "
                         "Zahlenbereich verlassen (Saldo 2.147.483.612)\n")

    def test_restart_text_report_memory_does_not_grow_with_the_games(self):
        """The text report of restarted files counts each game as it ends and keeps
        none: ten times the games, the same peak memory."""
        rng = random.Random(7)
        numbers = rng.choices(range(37), k=370000)
        content = "".join(" ".join(map(str, numbers[at:at + 20])) + "\n" for at in range(0, len(numbers), 20))
        short = self.write("kurz.txt", content.encode())
        long = self.write("lang.txt", content.encode() * 10)
        # Games of some ten coups: about 37 000 in the short file, 370 000 in the long one.
        settings = ["backtest", "--restart", "--target", "10", "--limit", "10"]
        short_kib = peak_memory_kib(*settings, short)
        long_kib = peak_memory_kib(*settings, long)
        # Measured within 0.1 MiB of each other. 1 MiB leaves room for how the allocator
        # and the loaded pages vary, and is below what 330 000 more games add at even
        # 8 bytes each (some 2.5 MiB with the vector's spare room; a JSON report's some
        # 40 bytes a game add some 18 MiB).
        self.assertLessEqual(long_kib - short_kib, 1024, (short_kib, long_kib))

    def test_a_result_interval_needs_two_betting_coups(self):
        one = self.write("eins.txt", b"1 2 3 4 5 6 7 8\n")  # one betting coup, lost
        report = json.loads(run("backtest", one, "--json").stdout)
        self.assertEqual((report["betting_coups"], report["result_per_betting_coup"]["mean"]), (1, -7))
        self.assertIsNone(report["result_per_betting_coup"]["ci95"])
        self.assertIn("Ergebnis je Wettcoup          -7,0000 Stücke\n", run("backtest", one).stdout.decode())
        report = json.loads(run("backtest", EXAMPLE, "--json").stdout)
        self.assertEqual(report["betting_coups"], 3)
        self.assertEqual(len(report["result_per_betting_coup"]["ci95"]), 2)

    def test_spins_from_standard_input(self):
        from_file = run("backtest", EXAMPLE, "--through", "--json")
        piped = run("backtest", "-", "--through", "--json", input=example_bytes())
        self.assertEqual(piped.returncode, 0, piped.stderr)
        self.assertEqual(json.loads(piped.stdout.replace(b'"Standardeingabe"', json.dumps(EXAMPLE).encode())),
                         json.loads(from_file.stdout))
        self.assertIn("Standardeingabe\n", run("backtest", "-", input=example_bytes()).stdout.decode())
        # Standard input is read once; an empty one has no number.
        result = run("backtest", "-", "-", input=example_bytes())
        self.assertEqual((result.returncode, result.stdout), (2, b""))
        self.assertEqual(result.stderr.decode(),
                         "kolvarin-sim: Standardeingabe: lässt sich nur einmal lesen" + help_hint(["backtest"]) + "\n")
        result = run("backtest", "-", input=b"")
        self.assertEqual(result.stderr.decode(), "kolvarin-sim: Standardeingabe:1:1: die Datei enthält keine Zahl\n")

    @unittest.skipUnless(os.path.exists("/dev/full"), "no /dev/full")
    def test_a_full_standard_output_is_one_error_in_one_wording(self):
        failure = "kolvarin-sim: Schreibfehler auf der Standardausgabe (kein Platz mehr auf dem Datenträger)\n"
        cases = [
            (["--help"], ""),
            (["simulate", "--games", "10"], ""),
            (["backtest", EXAMPLE, "--json"], ""),
            # The report goes to standard error, before the failure.
            (["backtest", EXAMPLE, "--trace", "-"], "Backtest mit 1 Datei"),
            (["sweep", "--targets", "10", "--limits", "10", "--csv", "-"], ""),
        ]
        for arguments, report in cases:
            with self.subTest(arguments=arguments), open("/dev/full", "wb") as full:
                result = subprocess.run([PROGRAM, *arguments], stdout=full, stderr=subprocess.PIPE, timeout=120)
                self.assertEqual(result.returncode, 1)
                errors = result.stderr.decode()
                self.assertTrue(errors.startswith(report) and errors.endswith(failure), errors)
                self.assertEqual(errors.count("kolvarin-sim:"), 1, errors)

    def test_a_fifo_or_device_is_no_output_and_reasons_are_german(self):
        os.mkfifo(os.path.join(self.folder.name, "fifo.csv"))
        self.write("datei.txt", b"")
        cases = [
            (["backtest", EXAMPLE, "--trace", "fifo.csv"], "fifo.csv: ist keine gewöhnliche Datei und wird nicht ersetzt"),
            (["backtest", EXAMPLE, "--trace", "/dev/null"], "/dev/null: ist keine gewöhnliche Datei und wird nicht ersetzt"),
            (["simulate", "--games", "10", "--plot", "fehlt/bild.png"],
             "fehlt/bild.png: lässt sich nicht anlegen (Datei oder Ordner nicht gefunden)"),
            (["sweep", "--targets", "10", "--limits", "10", "--csv", "datei.txt/t.csv"],
             "datei.txt/t.csv: lässt sich nicht anlegen (ein Teil des Pfads ist kein Ordner)"),
        ]
        for arguments, message in cases:
            with self.subTest(arguments=arguments):
                result = run(*arguments, cwd=self.folder.name, timeout=30)
                self.assertEqual((result.returncode, result.stdout), (2, b""))
                self.assertEqual(result.stderr.decode(), f"kolvarin-sim: {message}{help_hint(arguments)}\n")
        self.assertEqual(sorted(os.listdir(self.folder.name)), ["datei.txt", "fifo.csv"])

    # AddressSanitizer gives every thread caches and shadow memory of its own, some 70 KiB
    # when all 1024 run at once on two cores: they are the sanitizer's, not the program's.
    @unittest.skipIf(SANITIZED, "AddressSanitizer's own memory grows with the threads")
    def test_memory_does_not_grow_with_threads(self):
        one = peak_memory_kib("simulate", "--games", "2000", "--threads", "1")
        many = peak_memory_kib("simulate", "--games", "2000", "--threads", "1024")
        # A thread's stack, tally and allocator share: some ten KiB, far below 64.
        self.assertLess(many - one, 1024 * 64, (one, many))

    def test_trace_on_stdout_with_report_on_stderr(self):
        result = run("backtest", "--through", "--trace", "-", EXAMPLE)
        self.assertEqual(result.returncode, 0, result.stderr)
        rows = list(csv.reader(io.StringIO(result.stdout.decode())))
        self.assertEqual(rows[0], ["coup", "number", "stake", "win", "balance", "bet", "target", "limit"])
        self.assertEqual(len(rows), 13)
        self.assertEqual(rows[7], ["7", "8", "7", "0", "93", "8 11 32 0 23 17 5", "0", "0"])
        self.assertEqual(rows[12], ["12", "20", "0", "0", "151", "", "1", "0"])
        report = result.stderr.decode()
        self.assertIn("erste Mitteilung: Gewinnziel erreicht bei Coup 11, Saldo 151 Stücke", report)

    def test_progress_bar_shows_on_a_terminal_and_is_cleared_before_the_report(self):
        """A backtest whose trace nobody reads yet waits on standard output after its
        first read of the file, as long as the test likes: the bar, due after a second,
        shows that part of the file on a terminal, within its width, and never shows on
        a pipe."""
        rng = random.Random(5)
        numbers = rng.choices(range(37), k=370000)
        content = "".join(" ".join(map(str, numbers[at:at + 20])) + "\n" for at in range(0, len(numbers), 20))
        # 4 MB of spins; their trace, some 40 MB, fills any pipe long before the file's end.
        spins = self.write("spins.txt", content.encode() * 4)
        arguments = [PROGRAM, "backtest", spins, "--through", "--trace", "-"]
        # (the terminal's columns, the bar's places): the line stays short of the last
        # column; a terminal too narrow for a bar of 10 shows the percentage alone.
        for columns, places in ((80, 40), (30, 21), (20, 11), (18, 0)):
            with self.subTest(columns=columns):
                self.check_progress_bar(arguments, columns, places)

    def check_progress_bar(self, arguments, columns, places):
        try:
            terminal, device = os.openpty()
        except OSError:
            self.skipTest("no pseudo-terminal")
        self.addCleanup(os.close, terminal)
        tty.setraw(device)  # the bytes as written, without line-end translation
        fcntl.ioctl(device, termios.TIOCSWINSZ, struct.pack("HHHH", 24, columns, 0, 0))
        # Started first, the piped run has waited at least as long as the other when that one's bar shows.
        environment = {name: value for name, value in os.environ.items() if name != "COLUMNS"}
        piped = subprocess.Popen(arguments, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=environment)
        shown = subprocess.Popen(arguments, stdout=subprocess.PIPE, stderr=device, env=environment)
        os.close(device)
        for process in (piped, shown):
            self.addCleanup(process.wait)
            self.addCleanup(process.kill)
        seen = bytearray()
        while b"%" not in seen and select.select([terminal], [], [], 120)[0]:
            seen += os.read(terminal, 4096)
        self.assertIn(b"%", seen)

        def read_to_the_end():
            while True:
                try:
                    chunk = os.read(terminal, 4096)
                except OSError:  # EIO once the program has closed the terminal
                    return
                if not chunk:
                    return
                seen.extend(chunk)
        reader = threading.Thread(target=read_to_the_end)
        reader.start()
        piped_trace, report = piped.communicate(timeout=120)
        shown_trace, _ = shown.communicate(timeout=120)
        reader.join(timeout=120)
        self.assertEqual((piped.returncode, shown.returncode), (0, 0))
        self.assertEqual(piped_trace, shown_trace)
        self.assertTrue(report.startswith(b"Backtest mit 1 Datei\n"), report)
        self.assertNotIn(b"\r", report)
        # Bars of `places` places (the last may show 100 % while the file's last part is
        # played), then the bar's line blanked, then the report as on the pipe.
        bar = rb"\[([#.]{%d})\] " % places if places else rb"()"
        bars = re.findall(rb"\r" + bar + rb" *(\d+) %", seen)
        self.assertTrue(bars, seen[:200])
        for drawn, percent in bars:
            # Both are rounded down from one share: all places for 100 %.
            percent = int(percent)
            self.assertLessEqual(percent, 100)
            self.assertTrue(percent * places // 100 <= drawn.count(b"#") <= (percent + 1) * places // 100, drawn)
        width = places + 8 if places else 5
        self.assertLess(width, columns)
        self.assertEqual(re.sub(rb"\r" + bar + rb" *\d+ %", b"", seen), b"\r" + b" " * width + b"\r" + report)

    def test_a_game_that_stops_early_says_how_much_of_the_file_went_unplayed(self):
        spins = self.write("lang.txt", example_bytes() + " ".join(str(n * 7 % 37) for n in range(99988)).encode())
        for arguments, line, unplayed in (
                ([spins], "  99.989 Zahlen danach ungespielt (--restart spielt nach jeder Mitteilung ein neues Spiel, "
                          "--through das Spiel weiter)", 99989),
                ([EXAMPLE], "  1 Zahl danach ungespielt (--restart spielt nach jeder Mitteilung ein neues Spiel, "
                            "--through das Spiel weiter)", 1),
                ([spins, "--through"], None, 0),
                ([spins, "--restart"], None, 0)):
            with self.subTest(arguments=arguments):
                text = run("backtest", *arguments)
                self.assertEqual(text.returncode, 0, text.stderr)
                unplayed_lines = [row for row in text.stdout.decode().splitlines() if "ungespielt" in row]
                self.assertEqual(unplayed_lines, [line] if line else [])
                report = json.loads(run("backtest", *arguments, "--json").stdout)
                self.assertEqual(report["files"][0]["unplayed"], unplayed)
                if not line:
                    continue
                self.assertEqual(report["files"][0]["coups"] + unplayed, 12 + (99988 if arguments[0] == spins else 0))

    def test_backtest_json_and_trace_file(self):
        trace = os.path.join(self.folder.name, "spur.csv")
        result = run("backtest", EXAMPLE, "--json", "--trace", trace)
        self.assertEqual(result.returncode, 0, result.stderr)
        report = json.loads(result.stdout)
        self.assertEqual(report["files"][0]["stop"], "target")
        self.assertEqual(report["files"][0]["first_notice"], {"reason": "target", "coup": 11, "balance": 151})
        self.assertEqual(report["stopped"]["target"]["games"], 1)
        with open(trace, encoding="utf-8") as file:
            lines = file.read().splitlines()
        self.assertEqual(len(lines), 12)  # header and coups 1 to 11
        # A trace file in the German form, on standard output the plain one.
        self.assertEqual(lines[0], "coup;number;stake;win;balance;bet;target;limit")
        streamed = run("backtest", EXAMPLE, "--trace", "-").stdout.decode().splitlines()
        self.assertEqual(streamed, [line.replace(";", ",") for line in lines])

    def test_file_errors_name_file_line_and_column_and_leave_nothing(self):
        cases = [
            (b"1 2 3\n4 37\n", "2:3"),
            (b"-1", "1:1"),
            (b"5\r\n17a\r\n", "2:1"),
            (b"", "1:1"),
            # Only comments: no number to play.
            (b"# nur ein Kommentar\n\n", "3:1"),
            # After the first notice (coup 11) the rest of the file is still read.
            (example_bytes() + b"7x\n", "5:1"),
        ]
        trace = os.path.join(self.folder.name, "spur.csv")
        for content, position in cases:
            for with_trace in (True, False):
                with self.subTest(content=content, trace=with_trace):
                    bad = self.write("kaputt.txt", content)
                    arguments = ["--trace", trace] if with_trace else []
                    result = run("backtest", EXAMPLE, bad, *arguments, "--json")
                    self.assertEqual(result.returncode, 1)
                    self.assertEqual(result.stdout, b"")
                    self.assertEqual(result.stderr.decode(), result.stderr.decode().splitlines()[0] + "\n")
                    self.assertTrue(result.stderr.decode().startswith(f"kolvarin-sim: {bad}:{position}: "),
                                    result.stderr)
                    self.assertFalse(os.path.exists(trace))
                    self.assertEqual(sorted(os.listdir(self.folder.name)), ["kaputt.txt"])

    def test_balance_that_would_leave_the_32_bit_range_stops_the_run(self):
        # Levels within the range, but 40 numbers without a hit take the balance
        # down by 7 a betting coup from just above the lowest 32-bit number.
        spins = self.write("spins.txt", " ".join(str(number % 37) for number in range(60)).encode())
        result = run("backtest", spins, "--through", "--start", "-2147483400", "--target", "0", "--limit", "0")
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stdout, b"")
        # 35 stakes of 7 leave -2147483645: one more stake could pass -2147483648, while
        # -2147483638 before it could still pay one.
        self.assertEqual(result.stderr.decode(), f"kolvarin-sim: {spins}: bei Coup 42 könnte der Saldo den "
                         "Zahlenbereich verlassen (Saldo -2.147.483.645)\n")

    def test_output_that_fails_keeps_the_report_and_the_old_file(self):
        """A write that fails, at the end or during the run: the report is printed, the
        failure follows as one line, status 1, and the old file stays."""
        spins = self.write("viele.txt", " ".join(str(n * 7 % 37) for n in range(20000)).encode())
        cases = [
            (["simulate", "--games", "100", "--plot", "bild.png"], "bild.png"),
            (["simulate", "--games", "100", "--plot", "bild.svg"], "bild.svg"),
            (["backtest", EXAMPLE, "--plot", "bild.png"], "bild.png"),
            (["backtest", EXAMPLE, "--trace", "spur.csv"], "spur.csv"),
            # Some 500 KB of trace: the write that fails comes during the run.
            (["backtest", spins, "--restart", "--trace", "spur.csv"], "spur.csv"),
            (["backtest", spins, "--restart", "--json", "--trace", "spur.csv"], "spur.csv"),
        ]
        for arguments, name in cases:
            with self.subTest(arguments=arguments), tempfile.TemporaryDirectory(prefix="kolvarin-sim-cli-") as folder:
                # The size of the output, and a cache of fonts that the limited run only
                # reads: the limit, half the output's size, hits the output and nothing else.
                environment = dict(os.environ, XDG_CACHE_HOME=os.path.join(folder, "cache"))
                os.mkdir(os.path.join(folder, "erster"))
                first = run(*arguments, cwd=os.path.join(folder, "erster"), env=environment)
                self.assertEqual(first.returncode, 0, first.stderr)
                size = os.path.getsize(os.path.join(folder, "erster", name))
                self.assertGreater(size, 200)
                target = os.path.join(folder, "ziel")
                os.mkdir(target)
                with open(os.path.join(target, name), "wb") as file:
                    file.write(b"die alte Datei\n")
                result = run(*arguments, cwd=target, env=environment, preexec_fn=limited_file_size(size // 2))
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertEqual(result.stdout, first.stdout)
                self.assertEqual(result.stderr.decode(), f"kolvarin-sim: {name}: Schreibfehler (Datei zu groß)\n")
                with open(os.path.join(target, name), "rb") as file:
                    self.assertEqual(file.read(), b"die alte Datei\n")
                self.assertEqual(os.listdir(target), [name])

    def test_a_signal_removes_the_temporary_file_and_keeps_the_old_one(self):
        cases = [
            (["simulate", "--games", "4000000000", "--threads", "1", "--plot", "bild.png"], "bild.png"),
            (["sweep", "--targets", "100:20000:100", "--limits", "100:20000:100", "--threads", "1", "--csv", "t.csv"],
             "t.csv"),
            # Spins from a pipe that stays open: the run waits for more.
            (["backtest", "-", "--restart", "--trace", "spur.csv"], "spur.csv"),
        ]
        for arguments, name in cases:
            for signum in ENDING_SIGNALS:
                with self.subTest(arguments=arguments, signal=signum.name), \
                        tempfile.TemporaryDirectory(prefix="kolvarin-sim-cli-") as folder:
                    with open(os.path.join(folder, name), "wb") as file:
                        file.write(b"die alte Datei\n")
                    process = subprocess.Popen([PROGRAM, *arguments], cwd=folder, stdin=subprocess.PIPE,
                                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                               preexec_fn=default_signals())
                    try:
                        process.stdin.write(example_bytes())
                        process.stdin.flush()
                        # The temporary file is there once the run has begun (the deadline
                        # only keeps a broken program from hanging the test).
                        deadline = time.monotonic() + 60
                        while len(os.listdir(folder)) < 2:
                            self.assertIsNone(process.poll())
                            self.assertLess(time.monotonic(), deadline, "no temporary file")
                            time.sleep(0.01)
                        process.send_signal(signum)
                        self.assertEqual(process.wait(timeout=60), -signum)
                    finally:
                        process.kill()
                        process.wait()
                        process.stdin.close()
                    self.assertEqual(os.listdir(folder), [name])
                    with open(os.path.join(folder, name), "rb") as file:
                        self.assertEqual(file.read(), b"die alte Datei\n")

    def test_a_signal_ignored_at_start_stays_ignored(self):
        """Started with the signal ignored (nohup, trap '' HUP), the run goes on through it:
        SIGVTALRM, sent after it and left at its default action, ends the run. Had the
        signal been caught, it would end the run first: of two pending signals the lower
        number comes first, and the program's handler lets none interrupt it."""
        ending = signal.SIGVTALRM
        for signum in ENDING_SIGNALS:
            self.assertLess(signum, ending)
            with self.subTest(signal=signum.name), tempfile.TemporaryDirectory(prefix="kolvarin-sim-cli-") as folder:
                process = subprocess.Popen([PROGRAM, "backtest", "-", "--restart", "--trace", "spur.csv"], cwd=folder,
                                           stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                           stderr=subprocess.DEVNULL, preexec_fn=default_signals(ignored=(signum,)))
                try:
                    process.stdin.write(example_bytes())
                    process.stdin.flush()
                    deadline = time.monotonic() + 60
                    while not os.listdir(folder):
                        self.assertIsNone(process.poll())
                        self.assertLess(time.monotonic(), deadline, "no temporary file")
                        time.sleep(0.01)
                    process.send_signal(signum)
                    process.send_signal(ending)
                    self.assertEqual(process.wait(timeout=60), -ending)
                finally:
                    process.kill()
                    process.wait()
                    process.stdin.close()

    def test_a_closed_pipe_is_a_failed_output_that_leaves_no_temporary_file(self):
        """The trace on a pipe its reader closed: the run ends as for any failed output,
        with the report on standard error, one line for the failure, status 1, and the
        chart written; no temporary file stays."""
        spins = self.write("viele.txt", " ".join(str(n * 7 % 37) for n in range(100000)).encode())
        for plot in ("bild.png", "bild.svg"):
            with self.subTest(plot=plot), tempfile.TemporaryDirectory(prefix="kolvarin-sim-cli-") as folder:
                process = subprocess.Popen([PROGRAM, "backtest", "--through", spins, "--trace", "-", "--plot", plot],
                                           cwd=folder, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                           preexec_fn=default_signals())
                self.assertTrue(process.stdout.readline().startswith(b"coup,"))
                process.stdout.close()
                report = process.communicate(timeout=120)[1].decode()
                self.assertEqual(process.returncode, 1, report)
                lines = report.splitlines()
                self.assertTrue(lines[0].startswith("Backtest mit 1 Datei"), report)
                self.assertTrue(lines[-1].startswith("kolvarin-sim: Schreibfehler auf der Standardausgabe ("), report)
                self.assertEqual(sum(line.startswith("kolvarin-sim:") for line in lines), 1, report)
                self.assertEqual(os.listdir(folder), [plot])

    def test_failed_run_keeps_the_previous_trace(self):
        trace = self.write("spur.csv", b"die alte Spur\n")
        bad = self.write("kaputt.txt", b"1 2 x")
        result = run("backtest", EXAMPLE, bad, "--trace", trace)
        self.assertEqual(result.returncode, 1)
        with open(trace, "rb") as file:
            self.assertEqual(file.read(), b"die alte Spur\n")
        self.assertEqual(sorted(os.listdir(self.folder.name)), ["kaputt.txt", "spur.csv"])

    def test_an_output_that_names_an_input_is_refused(self):
        spins = self.write("spins.txt", example_bytes())
        picture = self.write("spins.png", example_bytes())
        os.symlink("spins.txt", os.path.join(self.folder.name, "verweis.txt"))
        os.link(spins, os.path.join(self.folder.name, "zweiter-name.txt"))
        cases = [
            ["backtest", "spins.txt", "--trace", "spins.txt"],
            ["backtest", "verweis.txt", "--trace", "spins.txt"],
            ["backtest", "spins.txt", "--trace", "verweis.txt"],
            ["backtest", "zweiter-name.txt", "--trace", "./spins.txt"],
            ["backtest", "spins.png", "--plot", "spins.png"],
            ["backtest", "spins.txt", "--trace", "neu.png", "--plot", "./neu.png"],
            ["backtest", "spins.txt", "--restart", "--trace", "verweis.txt"],
            ["sweep", "--targets", "10", "--limits", "10", "--csv", "neu.png", "--plot", "./neu.png"],
        ]
        for arguments in cases:
            with self.subTest(arguments=arguments):
                result = run(*arguments, cwd=self.folder.name)
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertEqual(result.stdout, b"")
                self.assertEqual(len(result.stderr.decode().splitlines()), 1, result.stderr)
                self.assertTrue(result.stderr.decode().endswith(help_hint(arguments) + "\n"), result.stderr)
                for path in (spins, picture):
                    with open(path, "rb") as file:
                        self.assertEqual(file.read(), example_bytes())
        self.assertEqual(sorted(os.listdir(self.folder.name)),
                         ["spins.png", "spins.txt", "verweis.txt", "zweiter-name.txt"])

    def test_a_link_as_output_is_written_through_and_stays(self):
        """The file a link names is made or replaced beside its target; the link stays."""
        cases = [
            # (the output option and its name, where the link points, whether that file exists)
            (["backtest", EXAMPLE, "--plot", "c.png"], "c.png", "bilder/neu.png", False),
            (["backtest", EXAMPLE, "--trace", "c.csv"], "c.csv", "neu.csv", False),
            (["backtest", EXAMPLE, "--trace", "c.csv"], "c.csv", "bilder/alt.csv", True),
            (["sweep", "--targets", "10", "--limits", "10", "--csv", "c.csv"], "c.csv", "kette.csv", False),
        ]
        for arguments, link, target, exists in cases:
            with self.subTest(arguments=arguments, target=target, exists=exists), \
                    tempfile.TemporaryDirectory(prefix="kolvarin-sim-cli-") as folder:
                os.mkdir(os.path.join(folder, "bilder"))
                if target == "kette.csv":  # a chain: c.csv -> mitte.csv -> kette.csv
                    os.symlink("kette.csv", os.path.join(folder, "mitte.csv"))
                    os.symlink("mitte.csv", os.path.join(folder, link))
                else:
                    os.symlink(target, os.path.join(folder, link))
                if exists:
                    with open(os.path.join(folder, target), "wb") as file:
                        file.write(b"die alte Datei\n")
                result = run(*arguments, cwd=folder)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertTrue(os.path.islink(os.path.join(folder, link)))
                with open(os.path.join(folder, target), "rb") as file:
                    self.assertGreater(len(file.read()), 100)
                expected = {link, "bilder", target.split("/")[0]} | ({"mitte.csv"} if target == "kette.csv" else set())
                self.assertEqual(set(os.listdir(folder)), expected)
                self.assertEqual(os.listdir(os.path.join(folder, "bilder")), [target[7:]] if "/" in target else [])

    def test_a_link_that_cannot_be_written_through_is_refused_and_stays(self):
        cases = [
            # A link into a folder that does not exist.
            (["backtest", EXAMPLE, "--plot", "c.png"], {"c.png": "fehlt/neu.png"}, "c.png (Verweis auf fehlt/neu.png): "),
            (["backtest", EXAMPLE, "--trace", "c.csv"], {"c.csv": "fehlt/neu.csv"}, "c.csv (Verweis auf fehlt/neu.csv): "),
            # Two outputs that name one file, through a link to a file not made yet.
            (["backtest", EXAMPLE, "--trace", "t.csv", "--plot", "t.png"], {"t.png": "t.csv"}, "t.png: "),
            (["sweep", "--targets", "10", "--limits", "10", "--csv", "t.csv", "--plot", "t.png"], {"t.png": "t.csv"},
             "t.png: "),
            (["backtest", EXAMPLE, "--trace", "t.csv", "--plot", "t.png"], {"t.png": "x.csv", "t.csv": "x.csv"},
             "t.png: "),
            # A loop of links.
            (["backtest", EXAMPLE, "--trace", "a.csv"], {"a.csv": "b.csv", "b.csv": "a.csv"}, "a.csv: "),
        ]
        for arguments, links, start in cases:
            with self.subTest(arguments=arguments, links=links), \
                    tempfile.TemporaryDirectory(prefix="kolvarin-sim-cli-") as folder:
                for name, target in links.items():
                    os.symlink(target, os.path.join(folder, name))
                result = run(*arguments, cwd=folder)
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertEqual(result.stdout, b"")
                message = result.stderr.decode()
                self.assertEqual(len(message.splitlines()), 1, message)
                self.assertTrue(message.startswith("kolvarin-sim: " + start), message)
                self.assertEqual(sorted(os.listdir(folder)), sorted(links))
                for name, target in links.items():
                    self.assertEqual(os.readlink(os.path.join(folder, name)), target)

    def test_piped_spins_play_like_a_file(self):
        trace = os.path.join(self.folder.name, "spur.csv")
        from_file = run("backtest", EXAMPLE, "--through", "--trace", trace, "--json")
        with open(trace, "rb") as file:
            file_trace = file.read()
        os.remove(trace)
        piped = run("backtest", "/dev/stdin", "--through", "--trace", trace, "--json", input=example_bytes())
        self.assertEqual(piped.returncode, 0, piped.stderr)
        with open(trace, "rb") as file:
            self.assertEqual(file.read(), file_trace)
        self.assertEqual(json.loads(piped.stdout.replace(b"/dev/stdin", EXAMPLE.encode())),
                         json.loads(from_file.stdout))

    def test_the_locale_probe_tells_the_locales_apart(self):
        # The probe the German cases rest on: a comma only for the German locale, a point
        # for C, nothing for a locale that cannot be loaded.
        self.assertEqual(decimal_point(dict(os.environ, LC_ALL="C")), ".")
        self.assertEqual(decimal_point(german_environment(self)), ",")
        self.assertIsNone(decimal_point(dict(os.environ, LC_ALL="xx_XX.UTF-8")))
        # This run's own locale is the one it names: the German run is German indeed.
        named = os.environ.get("LC_ALL") or os.environ.get("LANG") or "C"
        self.assertEqual(decimal_point(os.environ), "," if named.startswith("de_DE") else ".", named)

    def test_a_german_locale_changes_no_number_in_reports_and_charts(self):
        # Drawing a chart makes Qt set the C library's locale from the environment.
        german = german_environment(self)
        plain = dict(os.environ, LC_ALL="C")
        cases = [
            ["exact"],
            ["exact", "--max-coups", "200", "--json"],
            ["simulate", "--games", "500"],
            ["sweep", "--targets", "20:60:20", "--limits", "30:50:10"],
            ["backtest", EXAMPLE, EXAMPLE, "--through"],
        ]
        for arguments in cases:
            for extension in (".svg",):
                with self.subTest(arguments=arguments, chart=extension):
                    results = []
                    for name, environment in (("c", plain), ("de", german)):
                        chart = os.path.join(self.folder.name, name + extension)
                        result = run(*arguments, "--plot", chart, env=environment)
                        self.assertEqual(result.returncode, 0, result.stderr)
                        self.assertEqual(result.stderr, b"")
                        with open(chart, "rb") as file:
                            results.append((result.stdout.decode(), file.read() if extension == ".svg" else b""))
                    self.assertEqual(results[1][0], results[0][0])
                    self.assertEqual(results[1][1], results[0][1], "the chart's texts")

    def test_plot_files(self):
        # Without a session's runtime folder too, a plot says nothing on standard error.
        environment = {key: value for key, value in os.environ.items() if key != "XDG_RUNTIME_DIR"}
        for name in ("verteilung.png", "verteilung.svg"):
            path = os.path.join(self.folder.name, name)
            result = run("simulate", "--games", "500", "--plot", path, env=environment)
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertEqual(result.stderr, b"")
            with open(path, "rb") as file:
                head = file.read(64)
            self.assertTrue(head.startswith(b"\x89PNG") if name.endswith(".png") else b"<svg" in head
                            or b"<?xml" in head, head)
        path = os.path.join(self.folder.name, "saldo.png")
        result = run("backtest", EXAMPLE, "--plot", path)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertTrue(os.path.getsize(path) > 0)
        for arguments in (["exact", "--max-coups", "200"], ["sweep", "--targets", "10:100:10", "--limits", "10:60:10"]):
            for name in ("bild.png", "bild.svg"):
                path = os.path.join(self.folder.name, name)
                result = run(*arguments, "--plot", path, env=environment)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(result.stderr, b"")
                with open(path, "rb") as file:
                    head = file.read(64)
                self.assertTrue(head.startswith(b"\x89PNG") if name.endswith(".png") else b"<svg" in head
                                or b"<?xml" in head, (arguments, head))


if __name__ == "__main__":
    # Further arguments choose tests, e.g. CommandLine.test_help.
    unittest.main(argv=[sys.argv[0], "-v", *sys.argv[3:]])
