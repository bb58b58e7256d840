#!/usr/bin/env python3
"""The licence check (check_licenses.py) on small trees made here: a tree whose every
file, loaded library and embedded font has a row with a licence that allows shipping it
passes; a shipped file, a loaded library or an embedded font without a row fails, and so
do a row whose licence allows no shipping with Kolvarin, a notice missing from the tree
and a Debian copyright file whose licences are not those of the table.

Usage: check_licenses_test.py CHECKER COMPILER
The compiler (a C++ compiler that the build uses) makes the tree's program and the
library it loads."""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

CHECKER = sys.argv[1]
COMPILER = sys.argv[2]
PYTHON = sys.executable

FONT_NAME = "Fixture Sans"
FONT_FILE = "Fixture-Sans.ttf"

# The rows of the passing table, by a key the cases use: tree, kind, names, licence, notice, what.
ROWS = {
    "program": ("deb", "file", "bin/kolvarin", "LicenseRef-Kolvarin", "share/doc/kolvarin/copyright", "the program"),
    "copyright": ("deb", "file", "share/doc/kolvarin/copyright", "LicenseRef-Notice", "-", "licences"),
    "data": ("deb", "file", "share/kolvarin/*.txt", "CC0-1.0", "-", "data"),
    "font": ("deb", "embedded", f"{FONT_NAME}, {FONT_FILE}", "BSD-3-Clause", "share/doc/kolvarin/copyright", "a font"),
    "library": ("deb", "library", "libfixture.so.1", "LGPL-2.1-or-later", "-", "a library of the system"),
    "win program": ("win", "file", "kolvarin.exe", "LicenseRef-Kolvarin", "licenses/kolvarin-copyright.txt",
                    "the program"),
    "win licences": ("win", "file", "licenses/*.txt", "LicenseRef-Notice", "-", "licence texts"),
    "translations": ("win", "file", "translations/qtbase_de.qm", "GPL-3.0-only WITH Qt-GPL-exception-1.0",
                     "licenses/GPL-3.0-only.txt", "Qt's German texts"),
    "win list": ("win", "file", "LICENSES.txt", "LicenseRef-Notice", "-", "this list"),
}

# The Windows folder's list of licences, German first, and its licence terms.
LICENCE_LIST = """\
Kolvarin für Windows: die Lizenzen

licenses\\kolvarin-copyright.txt
    kolvarin.exe
licenses\\GPL-3.0-only.txt
    translations\\qtbase_de.qm (Qts deutsche Texte)


Kolvarin for Windows: the licences

licenses\\kolvarin-copyright.txt
    kolvarin.exe
licenses\\GPL-3.0-only.txt
    translations\\qtbase_de.qm (Qt's German texts)
"""
TERMS = "Kolvarin: kolvarin.exe, LICENSES.txt. All rights reserved.\n"

COPYRIGHT = """\
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/

Files: *
License: LicenseRef-Kolvarin

Files: share/kolvarin/*
License: CC0-1.0

Files: the font
License: BSD-3-clause
"""

# Each case: what it changes in the passing trees and table, and a part of each problem
# the check must report, one problem for each (none: the check passes).
#   problems: parts of the problems reported
#   files: {path: content, or None to remove it}, paths under "deb/" or "win/"
#   without: keys of ROWS left out; licence, names: {key of ROWS: new value}
#   rows: rows added, as in the table
#   copyright: {line of COPYRIGHT: its replacement, or None to remove it}
#   list: {part of LICENCE_LIST: its replacement}
CASES = {
    "the listed trees": {},
    "a shipped library without a row": {
        "files": {"deb/lib/libextra.so.1": b"library"},
        "problems": ["lib/libextra.so.1: no row in the licence table"]},
    "a shipped font without a row": {
        "files": {"deb/share/fonts/Extra.ttf": b"font"},
        "problems": ["share/fonts/Extra.ttf: no row in the licence table"]},
    "a shipped DLL without a row": {
        "files": {"win/Qt6Extra.dll": b"library"},
        "problems": ["Qt6Extra.dll: no row in the licence table"]},
    "a Windows name in another case": {
        "files": {"win/KOLVARIN.EXE": b"program", "win/kolvarin.exe": None}},
    "a loaded library without a row": {
        "without": ["library"],
        "problems": ["bin/kolvarin loads libfixture.so.1, which has no row in the licence table"]},
    "an embedded font without a row": {
        "names": {"font": "Other Sans, Other-Sans.ttf"},
        "problems": [f"bin/kolvarin embeds the font {FONT_NAME!r}, which has no row",
                     f"bin/kolvarin embeds the font {FONT_FILE!r}, which has no row"]},
    "an embedded font's resource name without a row": {
        "names": {"font": FONT_NAME},
        "problems": [f"bin/kolvarin embeds the font {FONT_FILE!r}, which has no row"]},
    "an embedded font's full name without a row": {
        "names": {"font": FONT_FILE},
        "problems": [f"bin/kolvarin embeds the font {FONT_NAME!r}, which has no row"]},
    "a loaded library under GPL-3.0-only": {
        "licence": {"library": "GPL-3.0-only"},
        "problems": ["GPL-3.0-only does not allow shipping it as library"]},
    "a loaded library under GPL-2.0-or-later": {
        "licence": {"library": "GPL-2.0-or-later"},
        "problems": ["GPL-2.0-or-later does not allow shipping it as library"]},
    "a loaded library under MIT and GPL-3.0-only": {
        "licence": {"library": "MIT AND GPL-3.0-only"},
        "problems": ["GPL-3.0-only does not allow shipping it as library"]},
    "a shipped DLL under GPL-3.0-only": {
        "files": {"win/extra.dll": b"library"},
        "rows": ["win | file | extra.dll | GPL-3.0-only | - | a library"],
        "problems": ["GPL-3.0-only does not allow shipping it as file"]},
    "an embedded font under LGPL-3.0-only": {
        "rows": ["win | embedded | Other Sans, Other-Sans.ttf | LGPL-3.0-only | - | a font"],
        "problems": ["LGPL-3.0-only does not allow shipping it as embedded"]},
    "a DLL under Qt's exception for its translations": {
        "files": {"win/Qt6Extra.dll": b"library"},
        "rows": ["win | file | Qt6Extra.dll | GPL-3.0-only WITH Qt-GPL-exception-1.0 | - | code"],
        "problems": ["GPL-3.0-only WITH Qt-GPL-exception-1.0 does not allow shipping it as file"]},
    "translations under GPL-3.0-only without Qt's exception": {
        "licence": {"translations": "GPL-3.0-only"},
        "problems": ["GPL-3.0-only does not allow shipping it as file"]},
    "a notice missing from the tree": {
        "files": {"win/licenses/GPL-3.0-only.txt": None},
        "problems": ["its notice licenses/GPL-3.0-only.txt is not in the tree"]},
    "a copyright file naming a licence the table lacks": {
        "copyright": {"License: CC0-1.0": "License: CC0-1.0\n\nFiles: more\nLicense: Expat"},
        "problems": ["copyright names the licences ['BSD-3-clause', 'CC0-1.0', 'Expat', 'LicenseRef-Kolvarin'], "
                     "the table ['BSD-3-clause', 'CC0-1.0', 'LicenseRef-Kolvarin']"]},
    "a table naming a licence the copyright file lacks": {
        "copyright": {"License: CC0-1.0": None},
        "problems": ["copyright names the licences ['BSD-3-clause', 'LicenseRef-Kolvarin'], "
                     "the table ['BSD-3-clause', 'CC0-1.0', 'LicenseRef-Kolvarin']"]},
    "a licence list in English first": {
        "list": {"Kolvarin für Windows: die Lizenzen": "Kolvarin for Windows: the licences",
                 "Kolvarin for Windows: the licences\n": "Kolvarin für Windows: die Lizenzen\n"},
        "problems": ["not a German part (für Windows) followed by an English one"]},
    "an unclosed parenthesis in the licence list": {
        "list": {"(Qt's German texts)": "(Qt's German texts"},
        "problems": ["LICENSES.txt: parentheses not closed in"]},
    "parentheses in the licence list closed on the next line": {
        "list": {"(Qt's German texts)": "(Qt's German\n    texts)"}},
    "a path with \"/\" in the licence list": {
        "list": {"translations\\qtbase_de.qm (Qts": "translations/qtbase_de.qm (Qts"},
        "problems": ["the path translations/qtbase_de.qm has \"/\""]},
    "a licence text the English part leaves out": {
        "list": {"licenses\\GPL-3.0-only.txt\n    translations\\qtbase_de.qm (Qt's": "    (Qt's"},
        "problems": ["its English part does not say what licenses\\gpl-3.0-only.txt covers"]},
    "licence terms naming a file the folder lacks": {
        "files": {"win/licenses/kolvarin-copyright.txt": b"Files: */org.kolvarin.Kolvarin.metainfo.xml\n"},
        "problems": ["kolvarin-copyright.txt names org.kolvarin.Kolvarin.metainfo.xml, which the folder"]},
    "a licence without a name for the copyright file": {
        "files": {"deb/share/kolvarin/more.dat": b"data"},
        "rows": ["deb | file | share/kolvarin/*.dat | MIT | - | more data"],
        "problems": ["MIT has no name for the Debian copyright file"]},
}


def font():
    """A TrueType font's table directory with a name table that gives its full name."""
    name = FONT_NAME.encode("utf-16-be")
    # Format 0, one record: Windows, Unicode BMP, US English, name 4 (full name).
    name_table = struct.pack(">HHH", 0, 1, 18) + struct.pack(">HHHHHH", 3, 1, 0x409, 4, len(name), 0) + name
    tags = [b"cmap", b"head", b"hhea", b"name"]
    name_offset = 12 + 16 * len(tags)
    other_offset = name_offset + len(name_table)  # four bytes that the other tables share
    header = struct.pack(">IHHHH", 0x00010000, len(tags), 64, 2, 0)
    records = b"".join(struct.pack(">4sIII", tag, 0, name_offset, len(name_table)) if tag == b"name"
                       else struct.pack(">4sIII", tag, 0, other_offset, 4) for tag in tags)
    return header + records + name_table + b"\0" * 4


def resource_name():
    """A font file's name as Qt's resource compiler keeps it: its length, a hash, UTF-16BE."""
    return struct.pack(">HI", len(FONT_FILE), 0x1c2d3e4f) + FONT_FILE.encode("utf-16-be")


class LicenceCheck(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="kolvarin-licence-check-")
        # The program loads a library of the system (not in the tree) and embeds a font.
        build = os.path.join(cls.folder, "build")
        os.makedirs(build)
        with open(os.path.join(build, "fixture.cpp"), "w") as source:
            source.write('extern "C" int fixture() { return 1; }\n')
        with open(os.path.join(build, "program.cpp"), "w") as source:
            source.write('extern "C" int fixture();\nextern "C" int program() { return fixture(); }\n')
        compile_options = ["-shared", "-fPIC", "-nostdlib", "-Wl,--no-as-needed"]
        subprocess.run([COMPILER, *compile_options, "-Wl,-soname,libfixture.so.1", "fixture.cpp",
                        "-o", "libfixture.so"], cwd=build, check=True)
        subprocess.run([COMPILER, *compile_options, "program.cpp", "-L.", "-lfixture", "-o", "program"],
                       cwd=build, check=True)
        with open(os.path.join(build, "program"), "rb") as program:
            cls.program = program.read() + font() + resource_name()

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder, ignore_errors=True)

    def check(self, case):
        work = tempfile.mkdtemp(dir=self.folder)
        files = {
            "deb/bin/kolvarin": self.program,
            "deb/share/kolvarin/data.txt": b"data",
            "win/kolvarin.exe": b"program",
            "win/licenses/kolvarin-copyright.txt": TERMS.encode(),
            "win/licenses/GPL-3.0-only.txt": b"GPL",
            "win/translations/qtbase_de.qm": b"translations",
        }
        copyright_text = COPYRIGHT
        for line, replacement in case.get("copyright", {}).items():
            self.assertIn(line + "\n", copyright_text)
            copyright_text = copyright_text.replace(line + "\n", "" if replacement is None else replacement + "\n")
        files["deb/share/doc/kolvarin/copyright"] = copyright_text.encode()
        licence_list = LICENCE_LIST
        for part, replacement in case.get("list", {}).items():
            self.assertIn(part, licence_list)
            licence_list = licence_list.replace(part, replacement)
        files["win/LICENSES.txt"] = licence_list.replace("\n", "\r\n").encode()
        files.update(case.get("files", {}))
        for path, content in files.items():
            if content is None:
                continue
            path = os.path.join(work, path)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as file:
                file.write(content)

        lines = []
        for key, (tree, kind, names, licence, notice, what) in ROWS.items():
            if key in case.get("without", []):
                continue
            names = case.get("names", {}).get(key, names)
            licence = case.get("licence", {}).get(key, licence)
            lines.append(" | ".join((tree, kind, names, licence, notice, what)))
        table = os.path.join(work, "licenses.txt")
        with open(table, "w", encoding="utf-8") as file:
            file.write("\n".join(lines + case.get("rows", [])) + "\n")

        problems = []
        for tree in ("deb", "win"):
            command = [PYTHON, CHECKER, "--table", table, "--tree", tree, os.path.join(work, tree)]
            if tree == "deb":
                command += ["--copyright", os.path.join(work, "deb/share/doc/kolvarin/copyright")]
            result = subprocess.run(command, capture_output=True, text=True)
            reported = [line for line in result.stderr.splitlines() if line.startswith("FAILED: ")]
            self.assertEqual(result.returncode, 1 if reported else 0, result.stdout + result.stderr)
            problems += reported
        return problems

    def test_cases(self):
        for name, case in CASES.items():
            with self.subTest(name):
                problems = self.check(case)
                expected = case.get("problems", [])
                self.assertEqual(len(problems), len(expected), problems)
                for part in expected:
                    self.assertEqual(len([problem for problem in problems if part in problem]), 1, (part, problems))


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
