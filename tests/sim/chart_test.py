#!/usr/bin/env python3
"""kolvarin-sim's charts from outside: the same picture as the reference kept in
tests/sim/data/charts for a seeded run, under any locale and without reading the
machine's fonts or font configuration; and no Qt loaded by a run without a chart.

Usage: chart_test.py PROGRAM DATA OUTPUT
A differing picture is written to OUTPUT with a picture of the differences. With
KOLVARIN_UPDATE_CHARTS=1 in the environment the references are written instead.

chart_test.py --self-test checks the checks: that the picture comparison sees a
single pixel anywhere in a picture of every kind Qt writes, and that the update mode
is off unless asked for."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import struct
import unittest
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pictures  # noqa: E402

SELF_TEST = sys.argv[1:] == ["--self-test"]
if not SELF_TEST:
    PROGRAM = sys.argv[1]
    DATA = sys.argv[2]
    OUTPUT = sys.argv[3]
    REFERENCES = os.path.join(DATA, "charts")
# Seeded or read from a file: the same figures on every machine. Run in DATA, so the
# backtest's legend names the file the same way everywhere.
CHARTS = {
    "simulate": ["simulate", "--games", "2000", "--seed", "7"],
    "backtest": ["backtest", "example.txt", "restart.txt"],
}


# Runs whose numbers make the longest labels: balances near the 32-bit bounds on both
# axes, long titles and a spin file with a long name in the legend.
EXTREMES = {
    "simulate-low": ["simulate", "--games", "1000", "--start", "-2000000000", "--target", "1000000", "--limit",
                     "1000000", "--max-coups", "60000", "--seed", "3"],
    "simulate-high": ["simulate", "--games", "300", "--start", "2000000000", "--target", "100000000", "--limit",
                      "2000000000", "--max-coups", "3000", "--seed", "3"],
    "backtest-low": ["backtest", "LONG", "restart.txt", "--start", "-2147483000", "--target", "2000000000", "--limit",
                     "600"],
    "exact-low": ["exact", "--start", "-2000000000", "--target", "400", "--limit", "400"],
    "sweep-wide": ["sweep", "--start", "-2000000000", "--targets", "1000000000:1000000090:10", "--limits",
                   "-999999990:-999999950:5"],
}


def border_marks(width, height, rows, ring=2):
    """The pixels within `ring` of the picture's edge that are not white."""
    marks = []
    for y in range(height):
        for x in range(width):
            if min(x, y, width - 1 - x, height - 1 - y) < ring and rows[y][3 * x:3 * x + 3] != b"\xff\xff\xff":
                marks.append((x, y))
    return marks


def updating(environment):
    """Whether the references are written instead of compared: only when asked for."""
    return environment.get("KOLVARIN_UPDATE_CHARTS") == "1"


def chart(name, path, environment):
    result = subprocess.run([PROGRAM, *CHARTS[name], "--plot", path], cwd=DATA, env=environment,
                            capture_output=True, timeout=120)
    return result


class Charts(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory(prefix="kolvarin-sim-charts-")
        self.addCleanup(self.folder.cleanup)
        # Fontconfig reading its configuration would fail loudly on standard error.
        self.environment = dict(os.environ, FONTCONFIG_FILE=os.path.join(self.folder.name, "fehlt.conf"),
                                LC_ALL="C.UTF-8")
        self.environment.pop("XDG_RUNTIME_DIR", None)

    def assert_drawn(self, result, path):
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stderr, b"")
        self.assertTrue(os.path.getsize(path) > 0)

    def assert_like_reference(self, name, path):
        reference = os.path.join(REFERENCES, name + ".png")
        if updating(os.environ):
            shutil.copy(path, reference)
            return
        os.makedirs(OUTPUT, exist_ok=True)
        difference = os.path.join(OUTPUT, name + "-differences.png")
        problem = pictures.compare(reference, path, difference)
        if problem:
            actual = os.path.join(OUTPUT, name + ".png")
            shutil.copy(path, actual)
            self.fail(f"{name}: {problem}\n  drawn:       {actual}\n  reference:   {reference}\n"
                      f"  differences: {difference}")

    def test_charts_match_the_references(self):
        for name in CHARTS:
            with self.subTest(chart=name):
                path = os.path.join(self.folder.name, name + ".png")
                self.assert_drawn(chart(name, path, self.environment), path)
                self.assert_like_reference(name, path)

    def test_every_label_lies_inside_the_picture_whatever_its_numbers(self):
        """Text cut by the picture's edge leaves ink on the edge: the outermost pixels of
        every chart stay white, also with the longest numbers and names."""
        long_name = os.path.join(self.folder.name, "Abend-" + "Tischrunde-" * 14 + "Ende.txt")
        shutil.copy(os.path.join(DATA, "example.txt"), long_name)
        for name, arguments in EXTREMES.items():
            for extension in ("png",):
                with self.subTest(chart=name):
                    path = os.path.join(self.folder.name, f"{name}.{extension}")
                    arguments = [long_name if word == "LONG" else word for word in arguments]
                    result = subprocess.run([PROGRAM, *arguments, "--plot", path], cwd=DATA, env=self.environment,
                                            capture_output=True, timeout=120)
                    self.assert_drawn(result, path)
                    width, height, rows = pictures.read_png(path)
                    marks = border_marks(width, height, rows)
                    if marks:
                        os.makedirs(OUTPUT, exist_ok=True)
                        shutil.copy(path, os.path.join(OUTPUT, f"{name}.{extension}"))
                    self.assertEqual(marks[:10], [], f"{name}: ink on the edge, see {OUTPUT}")

    def test_border_marks_sees_ink_on_each_edge(self):
        """The check above on small pictures: white passes, one dark pixel on any edge fails."""
        white = [bytearray(b"\xff" * 3 * 8) for _ in range(6)]
        self.assertEqual(border_marks(8, 6, white), [])
        for x, y in ((0, 3), (7, 2), (4, 0), (4, 5), (1, 1)):
            rows = [bytearray(row) for row in white]
            rows[y][3 * x:3 * x + 3] = b"\x40\x40\x40"
            self.assertEqual(border_marks(8, 6, rows), [(x, y)])
        rows = [bytearray(row) for row in white]
        rows[3][3 * 3:3 * 3 + 3] = b"\x40\x40\x40"
        self.assertEqual(border_marks(8, 6, rows), [])

    def test_the_same_picture_under_a_german_locale(self):
        # The German locale compiled into a folder of the test's own: the machine may have none.
        locales = os.path.join(self.folder.name, "locales")
        os.mkdir(locales)
        if shutil.which("localedef"):
            subprocess.run(["localedef", "-c", "-i", "de_DE", "-f", "UTF-8", os.path.join(locales, "de_DE.UTF-8")],
                           capture_output=True, timeout=120)
        # A German case left out in silence would pass while checking nothing.
        self.assertTrue(os.path.exists(os.path.join(locales, "de_DE.UTF-8", "LC_NUMERIC")),
                        "no German locale can be made here (localedef and the package locales are needed)")
        environment = dict(self.environment, LOCPATH=locales, LC_ALL="de_DE.UTF-8", LANG="de_DE.UTF-8")
        check = subprocess.run(["locale", "-k", "decimal_point"], env=environment, capture_output=True, text=True)
        self.assertIn('decimal_point=","', check.stdout)
        path = os.path.join(self.folder.name, "simulate.png")
        self.assert_drawn(chart("simulate", path, environment), path)
        self.assert_like_reference("simulate", path)

    @unittest.skipUnless(shutil.which("strace"), "strace is not installed")
    def test_no_system_font_is_read(self):
        log = os.path.join(self.folder.name, "strace.txt")
        path = os.path.join(self.folder.name, "simulate.png")
        environment = dict(os.environ)
        environment.pop("FONTCONFIG_FILE", None)
        # A sanitizer build: LeakSanitizer cannot work under ptrace.
        environment["ASAN_OPTIONS"] = ":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "detect_leaks=0"]))
        result = subprocess.run(["strace", "-f", "-qq", "-o", log, "-e", "trace=open,openat,stat,newfstatat,access",
                                 PROGRAM, *CHARTS["simulate"], "--plot", path], cwd=DATA, env=environment,
                                capture_output=True, timeout=120)
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(log, encoding="utf-8", errors="replace") as file:
            fonts = [line.strip() for line in file
                     if re.search(r'"[^"]*(/fonts/|/fontconfig/|/\.fonts|fonts\.conf|\.(ttf|otf|pcf)(\.gz)?")', line)]
        self.assertEqual(fonts, [])

    def test_no_qt_without_a_chart(self):
        def loaded(*arguments):
            environment = dict(self.environment, LD_DEBUG="files")
            result = subprocess.run([PROGRAM, *arguments], cwd=self.folder.name, env=environment,
                                    capture_output=True, timeout=120)
            self.assertEqual(result.returncode, 0, result.stderr[-2000:])
            return set(re.findall(r"file=(\S*libQt6\w+)", result.stderr.decode(errors="replace")))

        for arguments in (["exact"], ["simulate", "--games", "100"], ["sweep", "--targets", "10:30:10", "--limits", "10:30:10"]):
            with self.subTest(arguments=arguments):
                self.assertEqual(loaded(*arguments), set())
        # The same watch sees Qt GUI come in with a chart, and the chart is drawn.
        self.assertIn("libQt6Gui", " ".join(loaded("exact", "--plot", "exakt.png")))
        with open(os.path.join(self.folder.name, "exakt.png"), "rb") as file:
            self.assertEqual(file.read(8), b"\x89PNG\r\n\x1a\n")


def png(path, width, height, rows, alpha):
    """A PNG written independently of pictures.write_png: RGB or RGBA, each row with
    another of the five filters, so that reading undoes every one of them."""
    channels = 4 if alpha else 3
    stride = width * channels
    raw = bytearray()
    previous = bytes(stride)
    for y, row in enumerate(rows):
        line = b"".join(bytes(pixel) + (b"\xff" if alpha else b"") for pixel in row)
        kind = y % 5
        filtered = bytearray()
        for i, value in enumerate(line):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 0:
                predicted = 0
            elif kind == 1:
                predicted = a
            elif kind == 2:
                predicted = b
            elif kind == 3:
                predicted = (a + b) >> 1
            else:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                predicted = a if pa <= pb and pa <= pc else b if pb <= pc else c
            filtered.append((value - predicted) & 0xFF)
        raw += bytes([kind]) + filtered
        previous = line

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    header = struct.pack(">IIBBBBB", width, height, 8, 6 if alpha else 2, 0, 0, 0)
    with open(path, "wb") as file:
        file.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw)))
                   + chunk(b"IEND", b""))


class SelfTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory(prefix="kolvarin-sim-charts-self-test-")
        self.addCleanup(self.folder.cleanup)

    def path(self, name):
        return os.path.join(self.folder.name, name)

    def test_one_pixel_anywhere_is_seen(self):
        width, height = 11, 7
        rows = [[((x * 37 + y * 11) % 256, (x * y * 5) % 256, (200 - x * 13 + y) % 256) for x in range(width)]
                for y in range(height)]
        for alpha in (False, True):
            png(self.path("a.png"), width, height, rows, alpha)
            self.assertEqual(pictures.read_png(self.path("a.png")),
                             (width, height, [b"".join(bytes(p) for p in row) for row in rows]))
            self.assertIsNone(pictures.compare(self.path("a.png"), self.path("a.png"), self.path("d.png")))
            self.assertFalse(os.path.exists(self.path("d.png")))
            for x, y in ((width - 1, height - 1), (0, 0), (width - 1, 0), (0, height - 1), (5, 3)):
                for channel in range(3):
                    with self.subTest(alpha=alpha, x=x, y=y, channel=channel):
                        changed = [list(row) for row in rows]
                        pixel = list(changed[y][x])
                        pixel[channel] ^= 1
                        changed[y][x] = tuple(pixel)
                        png(self.path("b.png"), width, height, changed, alpha)
                        problem = pictures.compare(self.path("a.png"), self.path("b.png"), self.path("d.png"))
                        self.assertIsNotNone(problem)
                        self.assertIn(f"1 of {width * height} pixels", problem)
                        # The difference picture marks that pixel, and it alone, in red.
                        marked = [(i % width, i // width) for i, p in enumerate(
                            tuple(row[3 * j:3 * j + 3]) for row in pictures.read_png(self.path("d.png"))[2]
                            for j in range(width)) if p == (255, 0, 0)]
                        self.assertEqual(marked, [(x, y)])
                        os.remove(self.path("d.png"))
        # A picture of another size, a row or a column fewer.
        png(self.path("a.png"), width, height, rows, False)
        png(self.path("b.png"), width, height - 1, rows[:-1], False)
        self.assertIn("size", pictures.compare(self.path("a.png"), self.path("b.png"), self.path("d.png")))
        png(self.path("b.png"), width - 1, height, [row[:-1] for row in rows], False)
        self.assertIn("size", pictures.compare(self.path("a.png"), self.path("b.png"), self.path("d.png")))

    def test_the_update_mode_is_off_unless_asked_for(self):
        self.assertFalse(updating({}))
        for value in ("", "0", "no", "true", " 1"):
            with self.subTest(value=value):
                self.assertFalse(updating({"KOLVARIN_UPDATE_CHARTS": value}))
        self.assertTrue(updating({"KOLVARIN_UPDATE_CHARTS": "1"}))
        # Nor is it on in the run the checks are made in.
        self.assertFalse(updating(os.environ), "KOLVARIN_UPDATE_CHARTS=1 is set: the charts would not be compared")


if __name__ == "__main__":
    if SELF_TEST:
        unittest.main(argv=[sys.argv[0], "-v", "SelfTest"])
    else:
        unittest.main(argv=[sys.argv[0], "-v", "Charts"])
