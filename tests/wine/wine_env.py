"""Wine prefixes for the Windows lane: a template made once per build tree (under a lock,
renamed into place when complete) and, for every test, a private copy of it whose Wine
server is ended and whose folder is removed afterwards, so tests can run in parallel."""

import contextlib
import fcntl
import glob
import os
import shutil
import subprocess
import tempfile

WINE = shutil.which("wine") or "wine"
WINESERVER = shutil.which("wineserver") or "/usr/lib/wine/wineserver64"
FONTS = "/usr/share/wine/fonts"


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


def ensure_template(template):
    """The template prefix: initialised by wineboot, with Wine's own fonts registered by
    being in the prefix's Fonts folder (Debian's Wine does not put them there)."""
    complete = os.path.join(template, ".kolvarin-template-complete")
    if os.path.exists(complete):
        return template
    parent = os.path.dirname(os.path.abspath(template))
    os.makedirs(parent, exist_ok=True)
    with open(template + ".lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if os.path.exists(complete):
            return template
        shutil.rmtree(template, ignore_errors=True)
        for stale in glob.glob(template + ".partial.*"):
            shutil.rmtree(stale, ignore_errors=True)
        partial = tempfile.mkdtemp(prefix=os.path.basename(template) + ".partial.", dir=parent)
        env = base_environment(partial)
        try:
            subprocess.run([WINE, "wineboot", "--init"], env=env, check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=600)
            end_wineserver(env)
            fonts = os.path.join(partial, "drive_c", "windows", "Fonts")
            os.makedirs(fonts, exist_ok=True)
            for font in glob.glob(os.path.join(FONTS, "*.ttf")):
                shutil.copy(font, fonts)
            open(os.path.join(partial, ".kolvarin-template-complete"), "w").close()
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
    folder = tempfile.mkdtemp(prefix="kolvarin-wine-")
    prefix = os.path.join(folder, "prefix")
    env = base_environment(prefix, dll_paths)
    try:
        # Most of a prefix is Wine's DLLs (some 700 MB), which no test changes: they are
        # linked, not copied. The registry is copied: the Wine server writes it.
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
    if source.endswith(".reg"):
        shutil.copy2(source, target)
    else:
        os.link(source, target)


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")
