#!/usr/bin/env bash
# Checks what lintian does not in a Debian package: no maintainer scripts (the package
# needs none, and one that runs at removal leaves the package half there, in state "rc"),
# and no ELF file with a .comment section (the compiler's version strings, which
# dh_strip removes). Usage: check-deb-contents.sh PACKAGE.deb
set -euo pipefail
package=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

dpkg-deb --control "$package" "$work/control"
scripts=$(cd "$work/control" && ls -1 | grep -vxE 'control|md5sums|shlibs|triggers' || true)
if [ -n "$scripts" ]; then
    echo "the package has maintainer scripts:" $scripts >&2
    exit 1
fi

dpkg-deb --extract "$package" "$work/tree"
elf_files=0
while IFS= read -r -d '' file; do
    [ "$(head -c 4 "$file" | od -An -tx1 | tr -d ' \n')" = 7f454c46 ] || continue
    elf_files=$((elf_files + 1))
    if readelf --section-headers --wide "$file" | grep -qE '\] \.comment '; then
        echo "${file#"$work/tree"} has a .comment section" >&2
        exit 1
    fi
done < <(find "$work/tree" -type f -print0)
# The programs and the chart module: a package without them would pass unchecked.
if [ "$elf_files" -lt 3 ]; then
    echo "expected at least 3 ELF files in the package, found $elf_files" >&2
    exit 1
fi
echo "no maintainer scripts; $elf_files ELF files without .comment"
