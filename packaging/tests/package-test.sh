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

# The test tools made unfindable: without the tests none of them may be looked for. The
# Release build, as the package and ./run.sh have it, is held to no warnings as well.
cmake -S "$source_dir" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DKOLVARIN_WERROR=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_Qt6Test=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >/dev/null
rm -f "$build"/*.deb
cmake --build "$build" --target package -j"$(nproc)" >/dev/null
packages=("$build"/*.deb)
if [ ${#packages[@]} -ne 1 ] || [ ! -e "${packages[0]}" ]; then
    echo "expected one package in $build, found: ${packages[*]}" >&2
    exit 1
fi
package=${packages[0]}
echo "package: $(basename "$package"), $(stat -c %s "$package") bytes"
dpkg-deb --field "$package" Depends Recommends

# Errors fail the test; warnings and notes are shown.
lintian --fail-on error --display-info "$package"

"${sudo[@]}" "$(dirname "$0")/install-in-clean-root.sh" "$package"
