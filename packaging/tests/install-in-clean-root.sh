#!/usr/bin/env bash
# Installs a Debian package with apt into a fresh copy of a clean, minimal Debian 12 root,
# starts /usr/bin/kolvarin there (as an unprivileged user) on an X server outside the root,
# waits for the window "Anfangssaldo" and ends the program with SIGTERM, which must give
# exit status 0; then the same with /usr/bin/kolvarin-chancen and its window "Kolvarin
# Chancen", which ends by the signal. Needs root (debootstrap, chroot, mount) and the Debian archive that the
# machine's apt sources name.
#
# Usage: install-in-clean-root.sh PACKAGE.deb
#
# The clean root is made once with debootstrap and kept in $KOLVARIN_TEST_CACHE
# (default /var/cache/kolvarin-tests); it is used only once it is complete, and each
# run works on a copy that is removed afterwards. Downloaded packages are kept there too.
set -euo pipefail

package=$(realpath "$1")
cache=${KOLVARIN_TEST_CACHE:-/var/cache/kolvarin-tests}
# shellcheck source=../../scripts/lib/clean-root.sh
source "$(dirname "$0")/../../scripts/lib/clean-root.sh"

log() { echo "[package test] ${SECONDS}s: $*"; }

mkdir -p "$cache/apt-archives"
# One run at a time: the root is built, and stale copies are removed, under this lock
# (held on descriptor 9, which the X server and the program do not inherit).
exec 9>"$cache/lock"
flock 9

# Copies left by runs that were killed.
for stale in "$cache"/run.*; do
    if [ -e "$stale" ]; then
        log "removing the stale $stale"
        remove_tree "$stale"
    fi
done
base=$(ensure_clean_root "$cache")

run=$(mktemp -d "$cache/run.XXXXXX")
root=$run/root
xvfb_pid=
program_pid=
cleanup() {
    set +e
    if [ -n "$program_pid" ]; then kill -KILL "$program_pid" 2>/dev/null; fi
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
    fi
    remove_tree "$run"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

log "copying the clean root"
cp -a "$base" "$root"
chmod 755 "$root"
mount -t proc proc "$root/proc"
mount --bind "$cache/apt-archives" "$root/var/cache/apt/archives"
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$package" "$root/tmp/"

# Only what the package itself depends on: no recommended packages. The copy is thrown
# away afterwards, so dpkg need not sync every file to disk.
log "installing $(basename "$package") with apt"
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive "$@"; }
in_root apt-get update -qq
log "package lists updated"
in_root apt-get install -y -qq --no-install-recommends -o Dpkg::Options::=--force-unsafe-io "/tmp/$(basename "$package")" >"$run/apt.log" 2>&1 || {
    cat "$run/apt.log" >&2
    exit 1
}
in_root apt-get autoclean -qq
rm -f "$run/apt.log"

for installed in /usr/bin/kolvarin /usr/bin/kolvarin-chancen /usr/share/doc/kolvarin/copyright \
    /usr/share/man/man1/kolvarin-chancen.1.gz; do
    [ -e "$root$installed" ] || { echo "not installed: $installed" >&2; exit 1; }
done
for id in org.kolvarin.Kolvarin org.kolvarin.Chancen; do
    for installed in /usr/share/applications/$id.desktop /usr/share/metainfo/$id.metainfo.xml \
        /usr/share/icons/hicolor/32x32/apps/$id.png /usr/share/icons/hicolor/256x256/apps/$id.png \
        /usr/share/icons/hicolor/scalable/apps/$id.svg; do
        [ -e "$root$installed" ] || { echo "not installed: $installed" >&2; exit 1; }
    done
done

# kolvarin-sim draws its charts with the module the package installs and the embedded
# font alone (the root has no other font): a PNG and an SVG, nothing on standard error.
for chart in chart.png chart.svg; do
    log "drawing $chart with /usr/bin/kolvarin-sim in the root"
    chroot --userspec=65534:65534 "$root" env -i HOME=/nonexistent LANG=C.UTF-8 PATH=/usr/bin:/bin \
        /usr/bin/kolvarin-sim exact --plot "/tmp/$chart" >/dev/null 2>"$run/sim.log" 9>&- || {
        echo "kolvarin-sim did not draw $chart:" >&2
        cat "$run/sim.log" >&2
        exit 1
    }
    if [ -s "$run/sim.log" ] || [ ! -s "$root/tmp/$chart" ]; then
        echo "kolvarin-sim drew no $chart or wrote on standard error:" >&2
        cat "$run/sim.log" >&2
        exit 1
    fi
done

# The X server runs outside the root; the program reaches it through the socket folder.
# -noreset: the server keeps the connections being set up when its last client (the
# polling xdotool) leaves, so the program's own connection is not dropped.
coproc XVFB { exec Xvfb -displayfd 1 -noreset -screen 0 1280x1024x24 -nolisten tcp 2>"$run/xvfb.log" 9>&-; }
# shellcheck disable=SC2153 # XVFB_PID is set by coproc
xvfb_pid=$XVFB_PID
read -r -t 30 display <&"${XVFB[0]}" || {
    echo "Xvfb did not start:" >&2
    cat "$run/xvfb.log" >&2
    exit 1
}
mkdir -p "$root/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"

# start PROGRAM TITLE: starts the program in the root as an unprivileged user and waits
# up to 60 s for its window TITLE, stopping as soon as the program has ended.
start() {
    log "starting $1 in the root on display :$display"
    chroot --userspec=65534:65534 "$root" env -i DISPLAY=":$display" HOME=/nonexistent LANG=C.UTF-8 \
        PATH=/usr/bin:/bin "$1" 2>"$run/program.log" 9>&- &
    program_pid=$!
    local window=
    for _ in $(seq 120); do
        window=$(DISPLAY=":$display" xdotool search --onlyvisible --name "^$2\$" 2>/dev/null | head -n 1) || true
        if [ -n "$window" ] || ! kill -0 "$program_pid" 2>/dev/null; then
            break
        fi
        sleep 0.5
    done
    if [ -z "$window" ]; then
        echo "the window \"$2\" did not show; the program wrote:" >&2
        cat "$run/program.log" >&2
        exit 1
    fi
    log "window \"$(DISPLAY=":$display" xdotool getwindowname "$window")\" is shown"
}

start /usr/bin/kolvarin Anfangssaldo
kill -TERM "$program_pid"
status=0
wait "$program_pid" || status=$?
program_pid=
if [ "$status" -ne 0 ]; then
    echo "the program ended with status $status after SIGTERM; it wrote:" >&2
    cat "$run/program.log" >&2
    exit 1
fi
log "ended with status 0 after SIGTERM"

# Kolvarin Chancen draws its first answer with the embedded font alone. It keeps Qt's
# default reaction to SIGTERM: it ends at once, by the signal.
start /usr/bin/kolvarin-chancen "Kolvarin Chancen"
kill -TERM "$program_pid"
status=0
wait "$program_pid" || status=$?
program_pid=
if [ "$status" -ne 143 ]; then
    echo "kolvarin-chancen ended with status $status after SIGTERM, not by the signal; it wrote:" >&2
    cat "$run/program.log" >&2
    exit 1
fi
log "kolvarin-chancen ended by SIGTERM"
