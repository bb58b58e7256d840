#!/usr/bin/env python3
"""kolvarin-sim from outside: exit statuses, usage errors, the JSON report, the
trace on standard output, file errors with line and column, and that nothing is
written but the files named."""
import csv
import io
import json
import os
import subprocess
import sys
import tempfile
import unittest

PROGRAM = sys.argv[1]
DATA = sys.argv[2]
EXAMPLE = os.path.join(DATA, "example.txt")


def run(*arguments, cwd=None):
    return subprocess.run([PROGRAM, *arguments], capture_output=True, cwd=cwd, timeout=120)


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
            ["simulate", "--plot", "bild.jpg"],
            ["simulate", "--through"],
            ["simulate", "datei.txt"],
            ["backtest"],
            ["backtest", EXAMPLE, "--games", "5"],
            ["backtest", EXAMPLE, "--json=ja"],
            ["backtest", os.path.join(self.folder.name, "fehlt.txt")],
            ["backtest", self.folder.name],
        ]
        for arguments in cases:
            with self.subTest(arguments=arguments):
                result = run(*arguments, cwd=self.folder.name)
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertEqual(result.stdout, b"")
                lines = result.stderr.decode().splitlines()
                self.assertEqual(len(lines), 1, lines)
                self.assertTrue(lines[0].startswith("kolvarin-sim: "), lines)
        self.assertEqual(os.listdir(self.folder.name), [])

    def test_help(self):
        result = run("--help")
        self.assertEqual(result.returncode, 0)
        self.assertIn("kolvarin-sim simulate", result.stdout.decode())

    def test_simulate_json_is_one_object_with_plain_numbers(self):
        result = run("simulate", "--games", "3000", "--json", "--threads", "2", cwd=self.folder.name)
        self.assertEqual(result.returncode, 0, result.stderr)
        report = json.loads(result.stdout)
        self.assertEqual(report["command"], "simulate")
        self.assertEqual(report["settings"], {"games": 3000, "max_coups": 1000, "start": 100, "target": 50,
                                              "limit": 50, "seed": 1})
        self.assertEqual(report["games"], 3000)
        stopped = report["stopped"]
        self.assertEqual(sum(stopped[key]["games"] for key in ("target", "limit", "cap")), 3000)
        for key in ("target", "limit", "cap"):
            low, high = stopped[key]["ci95"]
            self.assertLessEqual(low, stopped[key]["share"])
            self.assertLessEqual(stopped[key]["share"], high)
        cost = report["cost_per_betting_coup"]
        self.assertAlmostEqual(cost["exact"], -7 / 37)
        self.assertLess(cost["ci95"][0], cost["mean"])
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
                       "Stücke", "exakt -7/37 = -0,1892 Stücke"):
            self.assertIn(phrase, text)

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

    def test_backtest_json_and_trace_file(self):
        trace = os.path.join(self.folder.name, "spur.csv")
        result = run("backtest", EXAMPLE, "--json", "--trace", trace)
        self.assertEqual(result.returncode, 0, result.stderr)
        report = json.loads(result.stdout)
        self.assertEqual(report["files"][0]["stop"], "target")
        self.assertEqual(report["files"][0]["first_notice"], {"reason": "target", "coup": 11, "balance": 151})
        self.assertEqual(report["stopped"]["target"]["games"], 1)
        with open(trace, encoding="utf-8") as file:
            self.assertEqual(len(file.read().splitlines()), 12)  # header and coups 1 to 11

    def test_file_errors_name_file_line_and_column_and_leave_nothing(self):
        cases = [
            (b"1 2 3\n4 37\n", "2:3"),
            (b"-1", "1:1"),
            (b"5\r\n17a\r\n", "2:1"),
            (b"", "1:1"),
        ]
        trace = os.path.join(self.folder.name, "spur.csv")
        for content, position in cases:
            with self.subTest(content=content):
                bad = self.write("kaputt.txt", content)
                result = run("backtest", EXAMPLE, bad, "--trace", trace, "--json")
                self.assertEqual(result.returncode, 1)
                self.assertEqual(result.stdout, b"")
                self.assertEqual(result.stderr.decode(), result.stderr.decode().splitlines()[0] + "\n")
                self.assertTrue(result.stderr.decode().startswith(f"kolvarin-sim: {bad}:{position}: "),
                                result.stderr)
                self.assertFalse(os.path.exists(trace))

    def test_plot_files(self):
        for name in ("verteilung.png", "verteilung.svg"):
            path = os.path.join(self.folder.name, name)
            result = run("simulate", "--games", "500", "--plot", path)
            self.assertEqual(result.returncode, 0, result.stderr)
            with open(path, "rb") as file:
                head = file.read(64)
            self.assertTrue(head.startswith(b"\x89PNG") if name.endswith(".png") else b"<svg" in head
                            or b"<?xml" in head, head)
        path = os.path.join(self.folder.name, "saldo.png")
        result = run("backtest", EXAMPLE, "--plot", path)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertTrue(os.path.getsize(path) > 0)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
