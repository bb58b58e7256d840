# Sourced by scripts that reach the distribution's archive: they use the archive that this
# machine's apt sources name, never one of their own.

# Prints the archive's address for a suite (such as bookworm or bookworm-security), as
# apt's own index targets list it; fails in one line when apt's sources name none.
debian_archive() {
    local suite=$1 uri
    uri=$(apt-get indextargets --format '$(RELEASE) $(REPO_URI)' 'Created-By: Packages' 2>/dev/null |
          awk -v suite="$suite" '$1 == suite { print $2; exit }')
    if [ -z "$uri" ]; then
        echo "apt's sources on this machine name no archive for $suite" >&2
        return 1
    fi
    echo "${uri%/}"
}
