#!/usr/bin/env bash
# Builds the Debian package twice with scripts/build-deb, each from its own copy of the
# source in folders of different names and lengths, and requires the two packages to be
# identical bit for bit. On a difference, names the members and files that differ.
# Usage: reproducible-test.sh SOURCE_DIR WORK_DIR
set -euo pipefail
source_dir=$(realpath "$1")
work=$2
rm -rf "$work"
mkdir -p "$work"
work=$(realpath "$work")

# Both builds take the time stamps of the source's last commit (or the SOURCE_DATE_EPOCH
# given, as in a copy of the checkout without its history); the copies have no history.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git -C "$source_dir" log -1 --format=%ct)
fi
export SOURCE_DATE_EPOCH
jobs=$(nproc)
export KOLVARIN_JOBS=$(( jobs > 1 ? jobs / 2 : 1 ))

# The source's files: those git knows and does not ignore, or without git (a copy of the
# checkout) every file but the build trees.
copy() {
    mkdir -p "$2"
    if git -C "$1" rev-parse --git-dir >/dev/null 2>&1; then
        (cd "$1" && git ls-files -z --cached --others --exclude-standard) | (cd "$1" && xargs -0 cp --parents -t "$2" --)
    else
        (cd "$1" && tar --exclude=./build --exclude=./.git -cf - .) | tar -xf - -C "$2"
    fi
}
copy "$source_dir" "$work/a"
copy "$source_dir" "$work/second-source-folder"
first=$("$work/a/scripts/build-deb" "$work/a/build")
second=$("$work/second-source-folder/scripts/build-deb" "$work/second-source-folder/b")
echo "built $first and $second"

if cmp -s "$first" "$second"; then
    echo "identical: $(sha256sum "$first" | cut -d' ' -f1)"
    rm -rf "$work"
    exit 0
fi
echo "the two packages differ:" >&2
for package in "$first" "$second"; do
    mkdir -p "$package.x/members"
    (cd "$package.x/members" && ar x "$package")
    dpkg-deb --extract "$package" "$package.x/tree"
    dpkg-deb --fsys-tarfile "$package" | tar -tv --full-time >"$package.x/listing"
done
for member in "$first.x/members"/*; do
    cmp -s "$member" "$second.x/members/${member##*/}" || echo "  member ${member##*/}" >&2
done
diff "$first.x/listing" "$second.x/listing" >&2 || true
diff -rq "$first.x/tree" "$second.x/tree" >&2 || true
exit 1
