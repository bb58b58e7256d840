#!/usr/bin/env python3
"""An output file is on the disk before its name is: kolvarin-sim syncs the temporary
file, renames it onto the target, then syncs the folder, as strace shows. Skipped (77)
where strace cannot trace.

Usage: output_sync_test.py KOLVARIN_SIM DATA_DIR
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile


def main():
    program, data = sys.argv[1], sys.argv[2]
    if shutil.which("strace") is None:
        print("skipped: no strace")
        return 77
    work = tempfile.mkdtemp(prefix="kolvarin-sim-sync-")
    try:
        target = os.path.join(work, "verlauf.csv")
        log = os.path.join(work, "strace.log")
        result = subprocess.run(
            ["strace", "-f", "-o", log, "-e", "trace=openat,fsync,fdatasync,rename,renameat,renameat2,close",
             program, "backtest", "--trace", target, os.path.join(data, "example.txt")],
            capture_output=True, timeout=120)
        if not os.path.exists(log) or result.returncode != 0 and b"ptrace" in result.stderr:
            print("skipped: strace cannot trace here:", result.stderr.decode(errors="replace"))
            return 77
        if result.returncode != 0:
            print("kolvarin-sim failed:", result.stderr.decode(errors="replace"), file=sys.stderr)
            return 1
        with open(log) as text:
            calls = [re.sub(r"^\d+\s+", "", line) for line in text]
        # What each descriptor names, and the order of syncs and renames.
        names = {}
        events = []
        for call in calls:
            if match := re.match(r'openat\(AT_FDCWD, "([^"]+)".*\) = (\d+)', call):
                names[match.group(2)] = match.group(1)
            elif match := re.match(r"f(?:data)?sync\((\d+)\)\s+= 0", call):
                events.append(("sync", names.get(match.group(1))))
            elif match := re.match(r'rename(?:at2?)?\((?:AT_FDCWD, )?"([^"]+)", (?:AT_FDCWD, )?"([^"]+)"', call):
                events.append(("rename", match.group(1), match.group(2)))
        renames = [event for event in events if event[0] == "rename" and event[2] == target]
        if len(renames) != 1:
            print(f"expected one rename onto {target}: {events}", file=sys.stderr)
            return 1
        temporary = renames[0][1]
        at = events.index(renames[0])
        if ("sync", temporary) not in events[:at]:
            print(f"the temporary file is not synced before the rename: {events}", file=sys.stderr)
            return 1
        if ("sync", work) not in events[at + 1:]:
            print(f"the folder is not synced after the rename: {events}", file=sys.stderr)
            return 1
        return 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
