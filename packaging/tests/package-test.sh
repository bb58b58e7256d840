#!/usr/bin/env bash
# Builds the Debian package the way a distribution does (Release, without the test tools),
# checks it with lintian (no errors allowed), then installs it into a clean Debian 12 root
# and starts the program there (install-in-clean-root.sh).
# Usage: package-test.sh SOURCE_DIR WORK_DIR
# Exits with 77 (skipped) when it is neither run as root nor may use sudo without a password.
set -euo pipefail

source_dir=$(realpath "$1")
work=$2
build=$work/build

sudo=()
if [ "$(id -u)" -ne 0 ]; then
    if ! sudo -n true 2>/dev/null; then
        echo "skipped: installing into a clean root needs root (debootstrap, chroot, mount)"
        exit 77
    fi
    sudo=(sudo -n)
fi

# The package as scripts/build-deb makes it, with the test tools made unfindable: without
# the tests none of them may be looked for. The Release build, as the package and
# ./run.sh have it, is held to no warnings as well.
package=$("$source_dir/scripts/build-deb" "$build" -DKOLVARIN_WERROR=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_Qt6Test=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON)
echo "package: $(basename "$package"), $(stat -c %s "$package") bytes"
dpkg-deb --field "$package" Depends Recommends

# Every file compiled and linked with the hardening flags: what lintian's override of
# its report on unfortified functions rests on.
python3 - "$build" <<'CHECK'
import json, pathlib, sys
build = pathlib.Path(sys.argv[1])
missing = [c["file"] for c in json.loads((build / "compile_commands.json").read_text())
           if not all(f in c["command"] for f in ("-D_FORTIFY_SOURCE=", "-fstack-protector-strong"))]
if missing:
    sys.exit(f"compiled without _FORTIFY_SOURCE or the stack protector: {missing}")
# The link steps (Makefile generator) of the programs and the module, not the archives.
links = [p for p in build.rglob("link.txt") if " -o " in p.read_text()]
unbound = [str(p) for p in links if "-z,now" not in p.read_text() or "-z,relro" not in p.read_text()]
if len(links) < 3 or unbound:
    sys.exit(f"linked without -z,relro -z,now: {unbound} (of {len(links)} links)")
CHECK

# No error and no warning; every tag down to the notes is shown, and none may be about
# hardening (stack protector, fortified functions, relocations read-only and bound now).
lintian --fail-on error,warning -L '>=info' "$package" | tee "$work/lintian.txt"
if grep -E '^[A-Z]: .*hardening' "$work/lintian.txt"; then
    echo "lintian reports missing hardening" >&2
    exit 1
fi
"$(dirname "$0")/check-deb-contents.sh" "$package"

"${sudo[@]}" "$(dirname "$0")/install-in-clean-root.sh" "$package"
