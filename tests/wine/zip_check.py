#!/usr/bin/env python3
"""The Windows zip as a Windows user gets it: one folder Kolvarin with the programs, a
German Liesmich.txt, every text file named .txt with CRLF line ends, the copyright line
in the programs' version resources, every file covered by the licence table
(packaging/tests/check_licenses.py), and beside the zip the Qt source archive that
LICENSES.txt points to, holding Debian's source package intact (the checksums of its
.dsc) and the options Qt was configured with.

Usage: zip_check.py --zip ZIP --qt-source TAR.XZ --table LICENSES_TABLE --checker SCRIPT
           --objdump PROGRAM --copyright TEXT
"""

import argparse
import hashlib
import os
import re
import shutil
import subprocess
import sys
import tarfile
import tempfile
import zipfile

# Read by Qt, not by people: its name is fixed.
NOT_FOR_PEOPLE = {"Kolvarin/qt.conf"}


def is_text(data):
    if b"\0" in data:
        return False
    try:
        data.decode("utf-8")
    except UnicodeDecodeError:
        return False
    return True


def version_string(data, key):
    """A value of the version resource's string table (UTF-16LE key, padding, value)."""
    match = re.search(re.escape(key.encode("utf-16-le")) + rb"\0\0(?:\0\0)*((?:[^\0].|\0[^\0])+?)\0\0", data,
                      re.DOTALL)
    if not match:
        return None
    raw = match.group(1)
    return raw[:len(raw) - len(raw) % 2].decode("utf-16-le", errors="replace")


def zip_failures(args, folder):
    failures = []
    with zipfile.ZipFile(args.zip) as archive:
        names = [name for name in archive.namelist() if not name.endswith("/")]
        for name in names:
            if not name.startswith("Kolvarin/"):
                failures.append(f"{name}: not in the folder Kolvarin")
            data = archive.read(name)
            if is_text(data) and name not in NOT_FOR_PEOPLE:
                if not name.lower().endswith(".txt"):
                    failures.append(f"{name}: a text file without the name .txt")
                if data.count(b"\n") != data.count(b"\r\n"):
                    failures.append(f"{name}: line ends other than CRLF")
        for needed in ("kolvarin.exe", "kolvarin-chancen.exe", "kolvarin-sim.exe", "Liesmich.txt", "LICENSES.txt"):
            if "Kolvarin/" + needed not in names:
                failures.append(f"{needed} is not in the zip")
        archive.extractall(folder)

    root = os.path.join(folder, "Kolvarin")
    readme = open(os.path.join(root, "Liesmich.txt"), encoding="utf-8").read()
    for words in ("kolvarin.exe", "kolvarin-chancen.exe", "Kolvarin Chancen", "kolvarin-sim.exe", "Starten",
                  "Entpacken"):
        if words not in readme:
            failures.append(f"Liesmich.txt does not mention {words!r}")
    licenses = open(os.path.join(root, "LICENSES.txt"), encoding="utf-8").read()
    if re.search(r"https?://|debian\.org|ubuntu\.com", licenses):
        failures.append("LICENSES.txt names a web address instead of the source archive")
    if os.path.basename(args.qt_source) not in licenses:
        failures.append(f"LICENSES.txt does not name {os.path.basename(args.qt_source)}")

    for program in ("kolvarin.exe", "kolvarin-chancen.exe", "kolvarin-sim.exe"):
        with open(os.path.join(root, program), "rb") as binary:
            copyright_line = version_string(binary.read(), "LegalCopyright")
        if copyright_line != args.copyright:
            failures.append(f"{program}: LegalCopyright is {copyright_line!r}")

    result = subprocess.run([sys.executable, args.checker, "--table", args.table, "--tree", "win", root,
                             "--objdump", args.objdump], capture_output=True, text=True)
    if result.returncode != 0:
        failures.append("the licence check of the zip's folder failed:\n" + result.stdout + result.stderr)
    return failures


def source_failures(args):
    """The Qt source archive: for qtbase and for Qt's texts a .dsc whose listed files are
    there with its checksums, and the configure options."""
    failures = []
    with tarfile.open(args.qt_source) as archive:
        members = {os.path.basename(member.name): member for member in archive.getmembers() if member.isfile()}
        for package in ("qt6-base", "qt6-translations"):
            dsc = [name for name in members if name.startswith(package + "_") and name.endswith(".dsc")]
            if len(dsc) != 1 or "configure-options.txt" not in members:
                return [f"{args.qt_source}: holds {sorted(members)}"]
            text = archive.extractfile(members[dsc[0]]).read().decode()
            listed = re.search(r"^Checksums-Sha256:\n((?: .*\n)+)", text, re.MULTILINE)
            if not listed:
                failures.append(f"{dsc[0]}: no SHA-256 checksums")
                continue
            for line in listed.group(1).splitlines():
                checksum, size, name = line.split()
                if name not in members:
                    failures.append(f"{args.qt_source}: {name}, which {dsc[0]} lists, is missing")
                    continue
                data = archive.extractfile(members[name]).read()
                if len(data) != int(size) or hashlib.sha256(data).hexdigest() != checksum:
                    failures.append(f"{args.qt_source}: {name} differs from what {dsc[0]} lists")
    return failures


def main():
    parser = argparse.ArgumentParser()
    for option in ("--zip", "--qt-source", "--table", "--checker", "--objdump", "--copyright"):
        parser.add_argument(option, required=True)
    args = parser.parse_args()
    folder = tempfile.mkdtemp(prefix="kolvarin-zip-")
    try:
        failures = zip_failures(args, folder) + source_failures(args)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    for failure in failures:
        print("FAILED:", failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
