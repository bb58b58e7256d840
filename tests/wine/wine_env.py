"""Wine prefixes for the Windows lane: a template made once per build tree (at build time,
under a lock, renamed into place when complete, made again when Wine changes) and, for
every test, a private copy of it whose Wine server is ended and whose folder is removed
afterwards, so tests can run in parallel.

Usage: wine_env.py TEMPLATE      makes the template if it is missing or out of date"""

import contextlib
import fcntl
import glob
import os
import shutil
import subprocess
import sys
import tempfile

WINE = shutil.which("wine") or "wine"
WINESERVER = shutil.which("wineserver") or "/usr/lib/wine/wineserver64"
FONTS = "/usr/share/wine/fonts"
# Wine brings a prefix up to date (wineboot --update, rewriting its DLLs) when its wine.inf
# is newer than the prefix's .update-timestamp, as after an upgrade of Wine.
WINE_INF = "/usr/share/wine/wine.inf"
MARKER = ".kolvarin-template-complete"


def base_environment(prefix, dll_paths=()):
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    env.update({
        "WINEPREFIX": prefix,
        "WINEARCH": "win64",
        "WINEDEBUG": "-all",
        # No Mono or Gecko installation, no menu entries written into the user's desktop.
        "WINEDLLOVERRIDES": "mscoree,mshtml=;winemenubuilder.exe=d",
        # The folders of the DLLs the programs need (Qt, MinGW runtime), as Windows paths.
        "WINEPATH": ";".join("Z:" + path.replace("/", "\\") for path in dll_paths),
    })
    return env


def end_wineserver(env):
    subprocess.run([WINESERVER, "-k"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    subprocess.run([WINESERVER, "-w"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)


def wine_identity():
    """The Wine a template was made with: its version and its wine.inf's time."""
    version = subprocess.run([WINE, "--version"], capture_output=True, text=True, check=False).stdout.strip()
    try:
        inf = str(os.stat(WINE_INF).st_mtime_ns)
    except OSError:
        inf = "none"
    return f"{version} {inf}\n"


def _template_current(template, identity):
    try:
        with open(os.path.join(template, MARKER), encoding="utf-8") as marker:
            return marker.read() == identity
    except OSError:
        return False


def ensure_template(template):
    """The template prefix: initialised by wineboot, with Wine's own fonts registered by
    being in the prefix's Fonts folder (Debian's Wine does not put them there). A template
    of another Wine is made again: copies of it would update themselves in place, through
    the links they share with it."""
    identity = wine_identity()
    if _template_current(template, identity):
        return template
    parent = os.path.dirname(os.path.abspath(template))
    os.makedirs(parent, exist_ok=True)
    with open(template + ".lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if _template_current(template, identity):
            return template
        shutil.rmtree(template, ignore_errors=True)
        for stale in glob.glob(template + ".partial.*"):
            shutil.rmtree(stale, ignore_errors=True)
        partial = tempfile.mkdtemp(prefix=os.path.basename(template) + ".partial.", dir=parent)
        env = base_environment(partial)
        try:
            subprocess.run([WINE, "wineboot", "--init"], env=env, check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=900)
            end_wineserver(env)
            fonts = os.path.join(partial, "drive_c", "windows", "Fonts")
            os.makedirs(fonts, exist_ok=True)
            for font in glob.glob(os.path.join(FONTS, "*.ttf")):
                shutil.copy(font, fonts)
            with open(os.path.join(partial, MARKER), "w", encoding="utf-8") as marker:
                marker.write(identity)
            os.rename(partial, template)
        except BaseException:
            end_wineserver(env)
            shutil.rmtree(partial, ignore_errors=True)
            raise
    return template


@contextlib.contextmanager
def private_prefix(template, dll_paths=(), headless=False, variables=None):
    """Yields the environment of a fresh copy of the template; ends its Wine server and
    removes it afterwards. A headless prefix uses Wine's null display driver: windows
    exist (Qt's event dispatcher needs one) but nothing is shown and no X server is used.
    `variables` go into the prefix's registry as the user's environment: Wine does not
    hand QT_* variables of the Unix environment on to Windows programs."""
    ensure_template(template)
    # Beside the template, on its file system: the copy links most of its files, and a link
    # cannot cross into another file system (such as a /tmp of its own).
    folder = tempfile.mkdtemp(prefix="kolvarin-wine-", dir=os.path.dirname(os.path.abspath(template)))
    prefix = os.path.join(folder, "prefix")
    env = base_environment(prefix, dll_paths)
    try:
        # Most of a prefix is Wine's DLLs (some 700 MB), which no test changes: they are
        # linked, not copied. The registry is copied: the Wine server writes it.
        with open(template + ".lock", "w") as lock:  # not while the template is made again
            fcntl.flock(lock, fcntl.LOCK_SH)
            shutil.copytree(template, prefix, symlinks=True, copy_function=_link_or_copy)
        with open(os.path.join(prefix, "user.reg"), "a", encoding="utf-8") as registry:
            if headless:
                registry.write('\n[Software\\\\Wine\\\\Drivers]\n"Graphics"="null"\n')
            if variables:
                registry.write("\n[Environment]\n")
                for name, value in sorted(variables.items()):
                    registry.write(f'"{_registry_text(name)}"="{_registry_text(value)}"\n')
        yield env
    finally:
        end_wineserver(env)
        shutil.rmtree(folder, ignore_errors=True)


def _registry_text(text):
    return text.replace("\\", "\\\\").replace('"', '\\"')


def _link_or_copy(source, target):
    # What Wine writes in a running prefix is copied: the registry and the update stamp.
    if source.endswith(".reg") or os.path.basename(source) == ".update-timestamp":
        shutil.copy2(source, target)
    else:
        os.link(source, target)


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


if __name__ == "__main__":
    ensure_template(sys.argv[1])
