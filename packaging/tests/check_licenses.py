#!/usr/bin/env python3
"""Holds what a download carries to the licence table (packaging/licenses.txt).

For a tree (the installed Debian package under its prefix, or the Windows folder):
every file has a row; every library a program loads is in the tree or has a row; every
font embedded in a program has a row; each row's licence allows shipping the part with
Kolvarin, which is not free software; the notice a row names is in the tree. With
--copyright, the Debian copyright file names exactly the licences of the package's rows.
The Windows folder's LICENSES.txt is German first, then English, names every licence text
with what it covers and writes paths with "\\" only; its licence terms name only files the
folder holds.

Usage: check_licenses.py --table FILE --tree deb|win DIR [--copyright FILE]
           [--readelf PROGRAM] [--objdump PROGRAM]
"""

import argparse
import fnmatch
import os
import re
import struct
import subprocess
import sys

OWN = "LicenseRef-Kolvarin"
# Licences under which a part may be shipped with a program that is not free software.
ANYWHERE = {
    OWN, "LicenseRef-Notice", "LicenseRef-Windows", "CC0-1.0", "BSD-3-Clause", "MIT", "HPND-sell-variant",
    "Zlib", "ZPL-2.1", "GPL-3.0-or-later WITH GCC-exception-3.1", "CPL-1.0 WITH LicenseRef-NSIS-LZMA-exception",
}
# Only as a library of its own that the program loads and that can be replaced, never
# linked or embedded into the program.
SEPARATE_LIBRARY = {"LGPL-3.0-only", "LGPL-3.0-or-later", "LGPL-2.1-only", "LGPL-2.1-or-later"}
# Only as data of its own that a library loads (Qt's translations), never as code.
SEPARATE_DATA = {"GPL-3.0-only WITH Qt-GPL-exception-1.0"} | SEPARATE_LIBRARY
# The Debian copyright file's names of these licences.
DEBIAN_NAMES = {OWN: OWN, "BSD-3-Clause": "BSD-3-clause", "CC0-1.0": "CC0-1.0"}

CODE_SUFFIXES = (".exe", ".dll", ".so")


class Row:
    def __init__(self, line_number, fields):
        self.line = line_number
        self.tree, self.kind, names, self.licence, self.notice, self.what = fields
        self.names = [name.strip() for name in names.split(",")]
        self.used = False

    def __str__(self):
        return f"licenses.txt:{self.line} ({', '.join(self.names)})"


def read_table(path):
    rows = []
    with open(path, encoding="utf-8") as table:
        for number, line in enumerate(table, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            fields = [field.strip() for field in line.split("|")]
            if len(fields) != 6:
                raise SystemExit(f"licenses.txt:{number}: {len(fields)} columns, not 6")
            rows.append(Row(number, fields))
    return rows


def licence_problem(row):
    """Why the row's licence does not allow shipping the part with Kolvarin, or None."""
    parts = [part.strip() for part in row.licence.split(" AND ")]
    for part in parts:
        if part in ANYWHERE:
            continue
        code = any(name.lower().endswith(CODE_SUFFIXES) or ".so." in name for name in row.names)
        if part in SEPARATE_LIBRARY and row.kind in ("file", "library") and code:
            continue
        if part in SEPARATE_DATA and row.kind == "file" and not code:
            continue
        return f"{part} does not allow shipping it as {row.kind} with a program that is not free software"
    return None


def tree_files(root):
    for folder, _, files in os.walk(root):
        for name in files:
            yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")


def matches(pattern, path, ignore_case):
    if ignore_case:
        pattern, path = pattern.lower(), path.lower()
    # "*" stays within one folder.
    regex = "".join("[^/]*" if c == "*" else re.escape(c) for c in pattern)
    return re.fullmatch(regex, path) is not None


def loaded_libraries(path, tree, tools):
    """The libraries a program or library names: ELF NEEDED entries, PE imports."""
    with open(path, "rb") as binary:
        magic = binary.read(4)
    if tree == "deb" and magic == b"\x7fELF":
        output = subprocess.run([tools.readelf, "-d", path], capture_output=True, text=True, check=True).stdout
        return re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", output)
    if tree == "win" and magic[:2] == b"MZ":
        output = subprocess.run([tools.objdump, "-p", path], capture_output=True, text=True, check=True).stdout
        return re.findall(r"DLL Name: (\S+)", output)
    return None


def embedded_fonts(data):
    """The full names of the TrueType and OpenType fonts inside a file, found by their
    table directory, and the names of font files in Qt resources (UTF-16BE names, kept
    uncompressed even where the data is compressed)."""
    found = set()
    for match in re.finditer(rb"(?:\x00\x01\x00\x00|OTTO|true)", data):
        start = match.start()
        if start + 12 > len(data):
            continue
        tables, search_range = struct.unpack(">HH", data[start + 4:start + 8])
        if not 4 <= tables <= 64 or search_range != 16 * (1 << (tables.bit_length() - 1)):
            continue
        directory = {}
        for index in range(tables):
            record = start + 12 + 16 * index
            if record + 16 > len(data):
                break
            tag, _, offset, length = struct.unpack(">4sIII", data[record:record + 16])
            directory[tag] = (offset, length)
        if b"name" not in directory or b"cmap" not in directory:
            continue
        name = font_full_name(data, start + directory[b"name"][0])
        found.add(name or "(a font without a readable name)")
    # A resource name: its length in characters (16 bits), a hash (32 bits), the name.
    for match in re.finditer(rb"\x00\.\x00[tToO]\x00[tT]\x00[fFcC]", data):
        end = match.end()
        for length in range(5, 128):
            start = end - 2 * length
            if start < 6 or not re.fullmatch(rb"(?:\x00[\x20-\x7e])+", data[start:end]):
                break
            if struct.unpack(">H", data[start - 6:start - 4])[0] == length:
                found.add(data[start:end].decode("utf-16-be"))
                break
    return found


def font_full_name(data, table):
    try:
        _, count, strings = struct.unpack(">HHH", data[table:table + 6])
        for index in range(count):
            platform, encoding, _, name_id, length, offset = struct.unpack(
                ">HHHHHH", data[table + 6 + 12 * index:table + 18 + 12 * index])
            if name_id != 4:
                continue
            raw = data[table + strings + offset:table + strings + offset + length]
            return raw.decode("utf-16-be") if platform in (0, 3) else raw.decode("mac_roman")
    except (struct.error, UnicodeDecodeError):
        pass
    return None


def check_copyright(path, rows):
    with open(path, encoding="utf-8") as text:
        named = set(re.findall(r"^License: (\S+)", text.read(), re.MULTILINE))
    expected = set()
    problems = []
    for row in rows:
        if row.tree != "deb" or row.kind not in ("file", "embedded") or row.licence == "LicenseRef-Notice":
            continue
        if row.licence not in DEBIAN_NAMES:
            problems.append(f"{row}: {row.licence} has no name for the Debian copyright file")
            continue
        expected.add(DEBIAN_NAMES[row.licence])
    if named != expected:
        problems.append(f"{path} names the licences {sorted(named)}, the table {sorted(expected)}")
    return problems


def blocks(text):
    """The paragraphs of a text; in a list (a paragraph with indented lines) each entry, an
    unindented line with the indented lines that follow it."""
    found = []
    for paragraph in re.split(r"\n\s*\n", text):
        lines = paragraph.splitlines()
        if not any(line.startswith(" ") for line in lines):
            found.append(paragraph)
            continue
        for line in lines:
            if line.startswith(" ") and found:
                found[-1] += "\n" + line
            else:
                found.append(line)
    return found


def check_windows_texts(root, present):
    """LICENSES.txt of the Windows folder: German first, then English; parentheses closed
    within each paragraph and entry; paths with "\\" only; each licence text in licenses\\
    named in both parts. The terms in licenses\\kolvarin-copyright.txt name only files
    that the folder holds."""
    problems = []
    try:
        with open(os.path.join(root, "LICENSES.txt"), encoding="utf-8") as file:
            text = file.read().replace("\r\n", "\n")
    except OSError as error:
        return [f"LICENSES.txt: {error}"]
    german = re.search(r"^.*\bfür Windows\b.*$", text, re.MULTILINE)
    english = re.search(r"^.*\bfor Windows\b.*$", text, re.MULTILINE)
    if not german or not english or german.start() > english.start():
        return problems + ["LICENSES.txt: not a German part (für Windows) followed by an English one (for Windows)"]
    parts = {"German": text[:english.start()], "English": text[english.start():]}
    for block in blocks(text):
        depth = 0
        for character in block:
            depth += {"(": 1, ")": -1}.get(character, 0)
            if depth < 0:
                break
        if depth != 0:
            problems.append(f"LICENSES.txt: parentheses not closed in {block.strip()[:80]!r}")
    for path in sorted(set(re.findall(r"[\w.*+-]+(?:/[\w.*+-]+)+", text))):
        problems.append(f"LICENSES.txt: the path {path} has \"/\" instead of \"\\\"")
    for path in sorted(present):
        if path.startswith("licenses/"):
            name = "licenses\\" + path.split("/", 1)[1]
            for part, content in parts.items():
                if name.lower() not in content.lower():
                    problems.append(f"LICENSES.txt: its {part} part does not say what {name} covers")
    try:
        with open(os.path.join(root, "licenses", "kolvarin-copyright.txt"), encoding="utf-8") as file:
            terms = file.read()
    except OSError as error:
        return problems + [f"licenses/kolvarin-copyright.txt: {error}"]
    names = {path.rsplit("/", 1)[-1] for path in present}
    for name in sorted(set(re.findall(r"[\w.+-]+\.(?:exe|dll|txt|conf|xml|qm)\b", terms, re.IGNORECASE))):
        if name.lower() not in names:
            problems.append(f"licenses/kolvarin-copyright.txt names {name}, which the folder does not hold")
    return problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--table", required=True)
    parser.add_argument("--tree", nargs=2, required=True, metavar=("KIND", "DIR"))
    parser.add_argument("--copyright")
    parser.add_argument("--readelf", default="readelf")
    parser.add_argument("--objdump", default="x86_64-w64-mingw32-objdump")
    args = parser.parse_args()
    tree, root = args.tree
    ignore_case = tree == "win"
    rows = [row for row in read_table(args.table) if row.tree == tree]
    if not rows:
        raise SystemExit(f"no rows for the tree {tree}")
    problems = [f"{row}: {problem}" for row in rows if (problem := licence_problem(row))]

    files = sorted(tree_files(root))
    present = {path.lower() if ignore_case else path for path in files}
    for path in files:
        covering = [row for row in rows if row.kind == "file" and any(matches(n, path, ignore_case) for n in row.names)]
        if not covering:
            problems.append(f"{path}: no row in the licence table")
        for row in covering:
            row.used = True

        full = os.path.join(root, path)
        libraries = loaded_libraries(full, tree, args)
        if libraries is None:
            continue
        for library in libraries:
            # On Windows a DLL beside the program is loaded from there; it has a row as a file.
            if tree == "win" and any(p.lower().rsplit("/", 1)[-1] == library.lower() for p in present):
                continue
            covering = [row for row in rows if row.kind == "library"
                        and any(matches(n, library, ignore_case) for n in row.names)]
            if not covering:
                problems.append(f"{path} loads {library}, which has no row in the licence table")
            for row in covering:
                row.used = True
        with open(full, "rb") as binary:
            fonts = embedded_fonts(binary.read())
        for font in sorted(fonts):
            covering = [row for row in rows if row.kind == "embedded" and font in row.names]
            if not covering:
                problems.append(f"{path} embeds the font {font!r}, which has no row in the licence table")
            for row in covering:
                row.used = True

    if tree == "win":
        problems += check_windows_texts(root, present)
    for row in rows:
        if (row.used or row.kind == "static") and row.notice != "-":
            if (row.notice.lower() if ignore_case else row.notice) not in present:
                problems.append(f"{row}: its notice {row.notice} is not in the tree")
    if args.copyright:
        problems += check_copyright(args.copyright, rows)

    for problem in problems:
        print("FAILED:", problem, file=sys.stderr)
    unused = [str(row) for row in rows if not row.used and row.kind != "static"]
    if unused:
        print("rows matching nothing in this tree:", ", ".join(unused))
    print(f"{len(files)} files checked against {len(rows)} rows: {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
