#!/usr/bin/env python3
"""Checks that the simulator's folders include only the layers below them.

Usage: check_layers.py SOURCE_DIR      prints each folder's includes of other folders
                                       and every include that goes up or sideways
       check_layers.py --self-test     plants includes that break the order in a copy
"""
import pathlib
import re
import shutil
import sys
import tempfile

# Each folder of sim/ with the folders it may include; a folder may always include itself.
# engine/ is the game engine (one folder up), usable by every layer above play.
ALLOWED = {
    "base": set(),
    "play": {"base", "engine"},
    "exact": {"base", "play", "engine"},
    "stats": {"base", "play", "engine"},
    "report": {"base", "play", "exact", "stats", "engine"},
    "plot": {"base", "play", "exact", "stats", "engine"},
    "cli": {"base", "play", "exact", "stats", "report", "plot", "engine"},
    "chancen": {"base", "play", "exact", "stats", "report", "plot", "cli", "engine"},
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
ENGINE_HEADERS = {"GameEngine.h", "GameState.h"}


def layer_of(include, folder, files):
    """The folder an include names: its first path part, the engine, the including folder,
    or (an include without a folder, through a target's include path) the folder that
    holds a file of that name."""
    if include in ENGINE_HEADERS:
        return "engine"
    first = include.split("/")[0]
    if "/" in include and first in ALLOWED:
        return first
    if include in files.get(folder, ()):
        return folder
    for other, names in files.items():
        if include in names:
            return other
    return None  # generated or from another target (fonts, Qt): not a layer of sim/


def violations(sim_dir):
    found = []
    uses = {}
    files = {folder: {str(p.relative_to(sim_dir / folder)) for p in (sim_dir / folder).rglob("*") if p.is_file()}
             for folder in ALLOWED if (sim_dir / folder).is_dir()}
    for folder in files:
        root = sim_dir / folder
        for path in sorted(root.rglob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            for include in INCLUDE.findall(path.read_text(encoding="utf-8")):
                layer = layer_of(include, folder, files)
                if layer is None or layer == folder:
                    continue
                uses.setdefault(folder, set()).add(layer)
                if layer not in ALLOWED[folder]:
                    found.append(f"{path.relative_to(sim_dir)}: {folder}/ includes {include} of {layer}/")
    return found, uses


def self_test():
    source = pathlib.Path(__file__).resolve().parents[2] / "sim"
    with tempfile.TemporaryDirectory() as temporary:
        copy = pathlib.Path(temporary) / "sim"
        shutil.copytree(source, copy)
        clean, _ = violations(copy)
        if clean:
            print("self-test: the tree itself breaks the order:", *clean, sep="\n  ")
            return 1
        plants = [("base/Utf8.h", '#include "play/Game.h"\n'),
                  ("play/Game.h", '#include "stats/Statistics.h"\n'),
                  ("stats/Statistics.h", '#include "exact/Exact.h"\n'),
                  ("exact/Exact.h", '#include "report/Report.h"\n'),
                  ("report/Report.h", '#include "Plot.h"\n')]
        for file, line in plants:
            target = copy / file
            original = target.read_text(encoding="utf-8")
            target.write_text(line + original, encoding="utf-8")
            found, _ = violations(copy)
            target.write_text(original, encoding="utf-8")
            if not any(file in v for v in found):
                print(f"self-test: the planted include {line.strip()} in {file} was not found")
                return 1
    print("self-test: every planted include was found")
    return 0


def main():
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    found, uses = violations(pathlib.Path(sys.argv[1]) / "sim")
    for folder in ALLOWED:
        print(f"{folder + '/':9} includes {', '.join(sorted(uses.get(folder, ()))) or '-'}")
    for line in found:
        print("wrong direction:", line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
