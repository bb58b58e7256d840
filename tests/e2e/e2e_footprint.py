"""No footprint: a whole short game under strace writes no file and talks only to local buses.

Allowed, and nothing else:
- reading (successful opens for reading) below these places: system libraries and the
  loader cache, fonts and the fontconfig configuration and caches, icons, locale and X11
  data (keyboard, compose tables), /proc/self and the CPU list in /sys, /dev/null and
  /dev/urandom, the program file and its folder, the X socket folder, and the session's
  XDG runtime folder (D-Bus and accessibility bus sockets);
- no write in any form: no open with O_WRONLY/O_RDWR/O_CREAT/O_TRUNC/O_APPEND, no
  creat/unlink/rename/link/symlink/chmod/chown/truncate/mknod/utime - also not failed
  attempts. The one exception is Qt's mkdir of XDG_RUNTIME_DIR, which exists already
  (it checks the folder that way);
- sockets: AF_UNIX only, connected to the X server of the session, the D-Bus session bus
  or the accessibility bus; no bind, listen or accept.
"""

import os
import re

from e2e_desktop import Program, check

READ_ALLOWED = [
    "/lib/", "/lib64/", "/usr/lib/", "/usr/lib64/", "/etc/ld.so.cache",
    "/usr/share/fonts/", "/usr/local/share/fonts/", "/usr/share/fontconfig/", "/etc/fonts/",
    "/var/cache/fontconfig/",
    "/usr/share/icons/", "/usr/share/pixmaps/",
    "/usr/share/locale/", "/usr/share/qt6/translations/", "/usr/share/X11/", "/usr/share/zoneinfo/", "/etc/localtime",
    "/proc/self/", "/sys/devices/system/cpu/", "/dev/null", "/dev/urandom",
    "/tmp/.X11-unix/",
]
WRITE_FLAGS = re.compile(r"\b(O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|O_APPEND)\b")
WRITE_CALLS = {"creat", "unlink", "unlinkat", "rename", "renameat", "renameat2", "link", "linkat", "symlink",
               "symlinkat", "chmod", "fchmodat", "chown", "lchown", "fchownat", "truncate", "mknod", "mknodat",
               "utime", "utimes", "utimensat", "futimesat", "mkdir", "mkdirat", "rmdir"}
LINE = re.compile(r"^(?P<pid>\d+) +(?P<call>\w+)\((?P<args>.*?)(?:\) += (?P<result>.*)| <unfinished \.\.\.>)$")
PATH = re.compile(r'"((?:[^"\\]|\\.)*)"')


def problems_in(trace, allowed_reads, runtime, x_sockets):
    problems = []
    for line in trace.splitlines():
        match = LINE.match(line)
        if not match:
            continue  # resumed halves, signals, exits
        call, args, result = match["call"], match["args"], match["result"] or ""
        path_match = PATH.search(args)
        path = path_match[1] if path_match else ""
        failed = result.startswith("-1")
        if call in ("open", "openat", "openat2"):
            if WRITE_FLAGS.search(args):
                problems.append(f"opened for writing: {line}")
            elif not failed and not (path + "/").startswith(tuple(allowed_reads)):
                problems.append(f"read outside the allowed places: {line}")
        elif call in WRITE_CALLS:
            if call.startswith("mkdir") and path == runtime and "EEXIST" in result:
                continue
            problems.append(f"changes the file system: {line}")
        elif call == "socket" and not args.startswith("AF_UNIX"):
            problems.append(f"non-local socket: {line}")
        elif call in ("connect", "sendto", "sendmsg") and "sa_family=" in args:
            unix = "sa_family=AF_UNIX" in args
            target = re.search(r'sun_path=@?"([^"]*)"', args)
            target = target[1] if target else ""
            if not unix or not (target in x_sockets or target.startswith(runtime + "/")):
                problems.append(f"connects elsewhere than the X server and the session buses: {line}")
        elif call in ("bind", "listen", "accept", "accept4"):
            problems.append(f"offers a socket: {line}")
    return problems


def no_footprint(desktop, binary):
    trace_file = os.path.join(desktop.tmp, "strace.txt")
    strace = ["strace", "-f", "-qq", "-s", "512", "-o", trace_file,
              "-e", "trace=%file,socket,connect,bind,listen,accept,accept4,sendto,sendmsg"]
    # LeakSanitizer cannot run under ptrace; leaks are not this test's matter.
    asan = ":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "detect_leaks=0"]))
    program = Program(desktop, binary, wrapper=strace, env={"ASAN_OPTIONS": asan})
    main = program.confirm_start(balance=200)
    program.set_limits(40, 40)
    numbers = [5, 17, 23, 0, 32, 11, 8, 14, 17]  # a bet, another, and a win
    for n, number in enumerate(numbers, start=1):
        main.enter(str(number), n)
    desktop.type("x")
    desktop.key("Return")
    box = program.window("kolvarin")
    program.click(program.find(box, "push button", "OK"))
    program.wait_gone("kolvarin")
    program.open_menu_item("Beenden")
    dialog = program.window("Beenden?")
    program.click(program.find(dialog, "push button", "Beenden"))
    program.expect_exit_ok()

    with open(trace_file, errors="replace") as trace:
        text = trace.read()
    runtime = desktop.env["XDG_RUNTIME_DIR"]
    number = desktop.display.lstrip(":")
    x_sockets = {f"/tmp/.X11-unix/X{number}"}
    program_dir = os.path.dirname(os.path.realpath(binary)) + "/"
    allowed = [*READ_ALLOWED, program_dir, os.path.realpath(binary), runtime + "/",
               os.path.join(desktop.env["HOME"], ".cache/fontconfig/")]
    # A locale the tests made themselves is read from their own folder (the system's from /usr/lib).
    if desktop.env.get("LOCPATH"):
        allowed.append(os.path.realpath(desktop.env["LOCPATH"]) + "/")
    check("execve(" in text, "the trace does not show the program's start")
    problems = problems_in(text, allowed, runtime, x_sockets)
    check(not problems, "footprint:\n" + "\n".join(problems[:40]))
    check(f"/tmp/.X11-unix/X{number}" in text, f"the trace shows no connection to the X server {desktop.display}")
