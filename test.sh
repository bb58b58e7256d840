#!/usr/bin/env bash
# Installs what is missing, builds the program and runs every test:
# the normal build, the same suite under AddressSanitizer and UndefinedBehaviorSanitizer,
# short fuzzing runs of the text-to-number conversion and of the spin reader, and the
# Windows build under Wine (KOLVARIN_WINDOWS_LANE=0 leaves it out).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-dependencies test
jobs=$(nproc)
windows_lane=${KOLVARIN_WINDOWS_LANE:-1}

# The Windows lane needs Qt built for Windows, once per machine (scripts/windows-qt, some
# 25 minutes on two cores). On a machine without it, it is built in the background at low
# priority while the Linux lanes run, in a session of its own so that it is ended with
# this script; an ended build resumes where it stopped at the next run. The session is
# signalled only while its leader is our unreaped child: its id cannot have been reused.
qt_build=
if [ "$windows_lane" = 1 ]; then
    mkdir -p build
    setsid -w scripts/windows-qt >build/windows-qt.path 2>build/windows-qt.log &
    qt_build=$!
    trap '[ -z "$qt_build" ] || kill -TERM -- -"$qt_build" 2>/dev/null || true' EXIT
fi

# A short fuzzing run of the text-to-number conversion and of the spin reader (libFuzzer
# needs clang).
cmake --preset fuzz >/dev/null
cmake --build build/fuzz --target parseinteger_fuzz spinreader_fuzz -j"$jobs"
ctest --test-dir build/fuzz -L fuzz --output-on-failure

cmake --preset test >/dev/null
cmake --build build/test -j"$jobs"
ctest --test-dir build/test --output-on-failure -j"$jobs"

cmake --preset sanitize >/dev/null
cmake --build build/sanitize -j"$jobs"
ctest --test-dir build/sanitize --output-on-failure -j"$jobs"

# The Windows lane: the cross build with MinGW-w64 against the cross Qt, its downloads,
# and its tests under Wine (ctest label wine).
if [ "$windows_lane" = 1 ]; then
    qt_status=0
    wait "$qt_build" || qt_status=$?
    qt_build=
    if [ "$qt_status" -ne 0 ]; then
        cat build/windows-qt.log >&2
        exit 1
    fi
    KOLVARIN_WINDOWS_QT=$(cat build/windows-qt.path) cmake --preset windows-test >/dev/null
    cmake --build build/windows-test -j"$jobs"
    cmake --build build/windows-test -j"$jobs" --target windows_downloads
    ctest --test-dir build/windows-test -L wine --output-on-failure -j"$jobs"
fi
