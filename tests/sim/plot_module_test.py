#!/usr/bin/env python3
"""kolvarin-sim refuses a chart module of another build, also one whose table has the
same layout and sizes: a copy of the program, with a module that draws no chart where
the program looks for its own."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

PROGRAM, MODULE, SAME_BUILD, OTHER_BUILD = sys.argv[1:5]


def run_with_module(module, folder):
    """The program copied into `folder`, with `module` where it looks for its own."""
    relative = os.path.relpath(MODULE, os.path.dirname(PROGRAM))
    # Deep enough that the module's path from the program stays inside the folder.
    program = os.path.join(folder, *["p"] * relative.count(".."), "kolvarin-sim")
    os.makedirs(os.path.dirname(program))
    shutil.copy2(PROGRAM, program)
    target = os.path.normpath(os.path.join(os.path.dirname(program), relative))
    os.makedirs(os.path.dirname(target), exist_ok=True)
    shutil.copy2(module, target)
    chart = os.path.join(folder, "bild.png")
    result = subprocess.run([program, "exact", "--plot", chart], capture_output=True, timeout=60)
    return result, chart


class PlotModule(unittest.TestCase):
    def test_a_module_of_this_build_is_used(self):
        """The harness's own check: the program does load the module put in its place."""
        with tempfile.TemporaryDirectory(prefix="kolvarin-sim-module-") as folder:
            result, chart = run_with_module(SAME_BUILD, folder)
            self.assertEqual(result.returncode, 0, result.stderr)
            with open(chart, "rb") as file:
                self.assertEqual(file.read(), b"kein Diagramm\n")

    def test_a_module_of_another_build_is_refused(self):
        with tempfile.TemporaryDirectory(prefix="kolvarin-sim-module-") as folder:
            result, chart = run_with_module(OTHER_BUILD, folder)
            self.assertEqual(result.returncode, 1, result.stderr)
            self.assertEqual(result.stderr.decode().splitlines()[-1],
                             "kolvarin-sim: das Diagrammmodul gehört zu einem anderen Build von kolvarin-sim")
            self.assertTrue(result.stdout.startswith(b"Exakte Rechnung\n"), result.stdout)
            self.assertFalse(os.path.exists(chart))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
