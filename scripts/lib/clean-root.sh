# Sourced by the scripts that work in a clean Debian 12 root: the root itself, made once
# with debootstrap (minbase) from the archive that this machine's apt sources name and
# kept in $cache/$suite-$arch, and the safe removal of folders that have mounts below.
# Needs root.

# shellcheck source=debian-archive.sh
source "$(dirname "${BASH_SOURCE[0]}")/debian-archive.sh"

clean_root_suite=bookworm
clean_root_complete=.kolvarin-root-complete

# Every mount point at or below a folder, deepest first.
mounts_below() {
    awk -v dir="$1" '{ gsub(/\\040/, " ", $5) } $5 == dir || index($5, dir "/") == 1 { print $5 }' \
        /proc/self/mountinfo | sort -r
}

# Removes a folder of ours after unmounting whatever is mounted below it; refuses to
# remove anything while a mount is left (it could reach into the host's files).
remove_tree() {
    local dir=$1 mount
    [ -e "$dir" ] || return 0
    while read -r mount; do
        umount "$mount" 2>/dev/null || umount -l "$mount"
    done < <(mounts_below "$dir")
    if [ -n "$(mounts_below "$dir")" ]; then
        echo "still mounted below $dir; not removing it" >&2
        return 1
    fi
    rm -rf --one-file-system "$dir"
}

# The apt sources of the clean root: the suite, its updates and its security archive,
# each from where this machine's apt sources take it.
clean_root_sources() {
    local suite
    for suite in "$clean_root_suite" "$clean_root_suite-updates" "$clean_root_suite-security"; do
        echo "deb $(debian_archive "$suite") $suite main"
    done
}

# Prints the folder of the clean root, made on first use; the caller holds a lock on the
# cache. A half-made root is never used: it is renamed into place when complete.
ensure_clean_root() {
    local cache=$1 arch base partial sources
    arch=$(dpkg --print-architecture)
    base=$cache/$clean_root_suite-$arch
    if [ ! -e "$base/$clean_root_complete" ]; then
        sources=$(clean_root_sources) || return 1
        remove_tree "$base" || return 1
        for partial in "$base".partial.*; do
            [ -e "$partial" ] && { remove_tree "$partial" || return 1; }
        done
        partial=$(mktemp -d "$base.partial.XXXXXX")
        chmod 755 "$partial" # the root folder of a system, open to its users
        echo "making a minimal Debian 12 root with debootstrap (once; kept in $base)" >&2
        debootstrap --variant=minbase --arch="$arch" "$clean_root_suite" "$partial" \
            "$(debian_archive "$clean_root_suite")" >"$partial.log" 2>&1 || {
            tail -n 30 "$partial.log" >&2
            remove_tree "$partial"
            return 1
        }
        echo "$sources" >"$partial/etc/apt/sources.list"
        # Daemons must not start inside the root when packages are installed.
        printf '#!/bin/sh\nexit 101\n' >"$partial/usr/sbin/policy-rc.d"
        chmod 755 "$partial/usr/sbin/policy-rc.d"
        chroot "$partial" apt-get clean
        touch "$partial/$clean_root_complete"
        mv "$partial" "$base"
        rm -f "$partial.log"
    fi
    echo "$base"
}
