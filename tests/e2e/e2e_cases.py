"""The end-to-end cases, each run on its own Desktop by run.py."""

import os
import random
import re
import shutil
import signal
import subprocess

from e2e_desktop import E2EError, Program, check, expect_equal, wait_until
from e2e_model import Game
from e2e_session import SessionManager

MAIN = "Kolvarin Vers. 1.0"
CASES = {}
# Cases that need what only an X desktop shows or allows: window placement and frames (and
# controls' places read on the screen), the stacking state that Vordergrund sets, the strace
# allow-list of X paths, the X session manager, and start-up against X displays.
# The others also run on Wayland (e2e_run.py --wayland).
X11_ONLY = {"topmost", "geometry", "label-overlap", "no-footprint", "exit-session-end", "start-failures",
            "start-messages"}


def case(function):
    CASES[function.__name__.replace("_", "-")] = function
    return function


def compare(shown, expected, when):
    wrong = {key: (shown.get(key), value) for key, value in expected.items() if shown.get(key) != value}
    if wrong:
        details = ", ".join(f"{key}: shown {got!r}, expected {want!r}" for key, (got, want) in wrong.items())
        raise E2EError(f"{when}: {details}")


def settle(program, main, text):
    """Types `text` into Eingabe and waits until the field shows it: every key sent before has been handled."""
    before = program.text(main.edit)
    program.desktop.type(text)
    wait_until(lambda: program.text(main.edit) == before + text, f"Eingabe to show {before + text!r}")


# --- start-up -----------------------------------------------------------------------


@case
def startup(desktop, binary):
    program = Program(desktop, binary)
    dialog = program.window("Anfangssaldo")
    field = program.find(dialog, "text", "Anfangssaldo")
    dialog_x = program.wait_active("Anfangssaldo")
    main_x = desktop.toplevel(MAIN)
    desktop.expect_in_front(dialog_x, main_x)  # the main window shown, the starting balance window above it
    wait_until(lambda: program.focused(field), "the starting balance field to have the focus")
    expect_equal(program.text(field), "100", "starting balance field")
    expect_equal(program.selection(field), "100", "selected text of the starting balance field")

    # Enter in the field does nothing; Tab moves to OK, and the window is still there.
    ok = program.find(dialog, "push button", "OK")
    desktop.key("Return", "Tab")
    wait_until(lambda: program.focused(ok), "OK to have the focus")
    check("Anfangssaldo" in program.windows(), "Enter in the starting balance field closed the window")
    desktop.key("Return")
    program.wait_gone("Anfangssaldo")

    main = program.main_window()
    program.wait_active(MAIN)
    wait_until(lambda: program.focused(main.edit), "Eingabe to have the focus")
    expect_equal(program.text(main.edit), "00", "Eingabe")
    expect_equal(program.selection(main.edit), "00", "selected text of Eingabe")
    compare(main.values(), {**Game().shown(), "Eingabe": "00"}, "before the first coup")
    # Typing replaces the selected "00".
    desktop.type("7")
    wait_until(lambda: program.text(main.edit) == "7", "the typed digit to replace 00")
    main.enter("", 1)
    game = Game()
    game.play(7)
    compare(main.values(), {**game.shown(), "Eingabe": ""}, "after the first coup")
    desktop.close_window(main_x)
    program.expect_exit_ok()


@case
def start_balance(desktop, binary):
    # How the starting balance window is left, and what the account then shows.
    for how, expected_text, expected_start in [("typed 250, click on OK", "250", 250), ("close box", "0", 0)]:
        program = Program(desktop, binary)
        dialog = program.window("Anfangssaldo")
        program.wait_active("Anfangssaldo")
        field = program.find(dialog, "text", "Anfangssaldo")
        wait_until(lambda: program.focused(field), "the starting balance field to have the focus")
        if how.startswith("typed"):
            desktop.type("250")
            wait_until(lambda: program.text(field) == "250", "the typed balance")
            program.click(program.find(dialog, "push button", "OK"))
        else:
            desktop.close_window(desktop.toplevel("Anfangssaldo"))
        program.wait_gone("Anfangssaldo")
        main = program.main_window()
        program.wait_active(MAIN)
        game = Game(start=expected_start)
        for n, number in enumerate([3, 14, 15, 9, 26, 5, 35], start=1):
            game.play(number)
            compare(main.enter(str(number), n), {**game.shown(expected_text), "Eingabe": ""}, f"{how}, coup {n}")
        desktop.close_window(desktop.toplevel(MAIN))
        program.expect_exit_ok()


@case
def dialog_failures(desktop, binary):
    """A rejected text in a dialog: the error box, the window stays open, what was done stays."""
    program = Program(desktop, binary)
    dialog = program.window("Anfangssaldo")
    field = program.find(dialog, "text", "Anfangssaldo")
    program.wait_active("Anfangssaldo")
    wait_until(lambda: program.focused(field), "the starting balance field to have the focus")
    desktop.type("abc")
    wait_until(lambda: program.text(field) == "abc", "the typed text")
    program.click(program.find(dialog, "push button", "OK"))
    box = program.window("kolvarin")
    program.find(box, "label", "'abc' ist kein gültiger Integerwert.")
    main = program.main_window()
    expect_equal(main.values()["Anfangssaldo"], "abc", "the starting balance as typed, before converting")
    program.click(program.find(box, "push button", "OK"))
    program.wait_gone("kolvarin")
    program.wait_active("Anfangssaldo")  # still open, with the text as typed
    expect_equal(program.text(field), "abc", "the starting balance field after the error box")
    program.click(field)
    desktop.key("ctrl+a")
    desktop.type("80")
    wait_until(lambda: program.text(field) == "80", "the corrected balance")
    program.click(program.find(dialog, "push button", "OK"))
    program.wait_gone("Anfangssaldo")
    program.wait_active(MAIN)

    # Target-and-limit window: a valid first field takes effect although the second fails.
    program.open_menu_item("Gewinn und Verluststufe")
    limits = program.window("Gewinn + Verlust")
    program.wait_active("Gewinn + Verlust")
    for name, value in [("Gewinnvorgabe", "-1"), ("Maximaler Verlust", "")]:
        limit = program.find(limits, "text", name)
        program.click(limit)
        wait_until(lambda: program.focused(limit), f"{name} to have the focus")
        desktop.key("ctrl+a", "BackSpace")
        if value:
            desktop.type(value)
        wait_until(lambda: program.text(limit) == value, f"{name} to show {value!r}")
    program.click(program.find(limits, "push button", "OK"))
    box = program.window("kolvarin")
    program.find(box, "label", "'' ist kein gültiger Integerwert.")
    program.click(program.find(box, "push button", "OK"))
    program.wait_gone("kolvarin")
    program.wait_active("Gewinn + Verlust")
    desktop.close_window(desktop.toplevel("Gewinn + Verlust"))  # keeps the mixed state
    program.wait_gone("Gewinn + Verlust")
    program.wait_active(MAIN)
    # Balance 80 lies above the new level 79, and not below the unchanged loss level 30.
    desktop.type("5")
    desktop.key("Return")
    check_notice(program, "Gewinnziel", TARGET_LINES)
    desktop.close_window(desktop.toplevel("Gewinnziel"))
    program.wait_gone("Gewinnziel")
    compare(main.wait_coup(1), {"Coup": "1", "Saldo Neu": "80", "Letzte Zahl 1": "5", "Eingabe": ""}, "after the notice")
    check("Verlust" not in program.windows(), "the loss notice opened with the maximum loss unchanged")
    desktop.close_window(desktop.toplevel(MAIN))
    program.expect_exit_ok()


# --- playing ------------------------------------------------------------------------


def check_notice(program, title, lines):
    notice = program.window(title)
    for line in lines:
        program.find(notice, "label", line)
    buttons = [n.get_name() for n in program.descendants(notice) if n.get_role_name() == "push button"]
    expect_equal(buttons, ["Beenden"], f"buttons of {title!r}")
    return notice


TARGET_LINES = ["Herzlichen Glückwunsch", "Das Gewinnziel ist erreicht! "]
LOSS_LINES = ["Leider Pech gehabt", "Die Verlustbegrenzung", "ist erreicht!"]


@case
def worked_example(desktop, binary):
    program = Program(desktop, binary)
    main = program.confirm_start()
    game = Game()
    balances = [100, 100, 100, 100, 100, 100, 93, 86, 122, 115, 151]
    for n, (number, balance) in enumerate(zip([5, 17, 23, 0, 32, 11, 8, 14, 17, 9, 9], balances), start=1):
        target, loss = game.play(number)
        expect_equal(game.balance, balance, f"model balance after coup {n}")
        check(not loss and target == (n == 11), f"model notices after coup {n}")
        if n < 11:
            compare(main.enter(str(number), n), {**game.shown(), "Eingabe": ""}, f"coup {n} ({number})")
            continue
        type_number(program, main, str(number))
        check_notice(program, "Gewinnziel", TARGET_LINES)
        # Its close box only closes it: the coup is completed and the game goes on.
        program.desktop.close_window(program.desktop.toplevel("Gewinnziel"))
        program.wait_gone("Gewinnziel")
        compare(main.wait_coup(n), {**game.shown(), "Eingabe": ""}, f"coup {n} ({number})")
    # Still above the target: the next coup brings the notice again, and its Beenden ends the program.
    # Keys typed before the main window has the focus back would go nowhere: waited for first.
    program.wait_active(MAIN)
    wait_until(lambda: program.focused(main.edit), "Eingabe to have the focus again")
    type_number(program, main, "20")
    notice = check_notice(program, "Gewinnziel", TARGET_LINES)
    program.click(program.find(notice, "push button", "Beenden"))
    program.expect_exit_ok()


def type_number(program, main, text):
    """Types into Eingabe and presses Enter once the field shows the text: a lost key is
    reported as such, not later as a window that did not come."""
    program.desktop.type(text)
    wait_until(lambda: program.text(main.edit) == text, f"Eingabe to show {text!r}")
    program.desktop.key("Return")


def random_entries(seed, count):
    """Mostly table numbers, some out of range and some written with a leading zero."""
    rng = random.Random(seed)
    entries = []
    for _ in range(count):
        roll = rng.random()
        if roll < 0.06:
            number = rng.choice([37, 40, -5, 99, -1])
            entries.append((str(number), number))
        elif roll < 0.1:
            number = rng.randrange(0, 10)
            entries.append((f"0{number}", number))
        else:
            number = rng.randrange(0, 37)
            entries.append((str(number), number))
    # The named oddities always occur.
    entries[10:10] = [("37", 37), ("40", 40), ("-5", -5), ("07", 7)]
    return entries


@case
def random_sequence(desktop, binary):
    seed = int(os.environ.get("KOLVARIN_E2E_SEED", "20240611"))
    entries = random_entries(seed, 146)
    program = Program(desktop, binary)
    main = program.confirm_start(balance=500)
    # Limits far away, so no notice interrupts the sequence.
    program.set_limits(100000, 100000)
    game = Game(start=500, target=100000, max_loss=100000)
    bets = wins = 0
    for n, (text, number) in enumerate(entries, start=1):
        game.play(number)
        bets += game.bet
        wins += game.win > 0
        compare(main.enter(text, n), {**game.shown(), "Eingabe": ""}, f"seed {seed}, coup {n} ({text!r})")
    check(bets > 5 and wins > 0, f"seed {seed} placed {bets} bets and won {wins} times: choose another seed")
    program.desktop.close_window(program.desktop.toplevel(MAIN))
    program.expect_exit_ok()


# --- the error box ------------------------------------------------------------------


@case
def error_box(desktop, binary):
    # The caption is the title taken from the program file's name: cut before the first
    # ".", every letter after the first in lower case, so SpielHilfe.bin shows "Spielhilfe".
    renamed = os.path.join(desktop.tmp, "SpielHilfe.bin")
    shutil.copy2(binary, renamed)
    for path, title, entries in [(binary, "kolvarin", ["12a", ""]), (renamed, "Spielhilfe", ["12a"])]:
        program = Program(desktop, path)
        main = program.confirm_start()
        for n, text in enumerate(entries, start=1):
            if text:
                desktop.type(text)
            else:
                desktop.key("ctrl+a", "BackSpace")
            wait_until(lambda: program.text(main.edit) == text, f"Eingabe to show {text!r}")
            desktop.key("Return")
            caption, box = wait_until(
                lambda: next(((name, w) for name, w in program.windows().items() if name != MAIN), None),
                "the error box")
            expect_equal(caption, title, f"caption of the error box of {os.path.basename(path)}")
            box_x = program.wait_active(caption)
            program.find(box, "label", f"'{text}' ist kein gültiger Integerwert.")
            buttons = [b.get_name() for b in program.descendants(box) if b.get_role_name() == "push button"]
            expect_equal(buttons, ["OK"], "buttons of the error box")
            check(desktop.red_pixels(box_x) > 100, "the error box shows no critical (red) icon")
            # The coup was counted, the field keeps the text.
            shown = main.values()
            expect_equal((shown["Coup"], shown["Eingabe"]), (str(n), text), "coup and Eingabe under the error box")
            program.click(program.find(box, "push button", "OK"))
            program.wait_gone(caption)
            wait_until(lambda: program.focused(main.edit), "Eingabe to have the focus again")
        desktop.close_window(desktop.toplevel(MAIN))
        program.expect_exit_ok()


# --- ways of ending -----------------------------------------------------------------


def started(desktop, binary, coups=(4,)):
    program = Program(desktop, binary)
    main = program.confirm_start()
    for n, number in enumerate(coups, start=1):
        main.enter(str(number), n)
    return program, main


@case
def exit_close_box(desktop, binary):
    program, _ = started(desktop, binary)
    desktop.close_window(desktop.toplevel(MAIN))  # no confirmation
    program.expect_exit_ok()


@case
def exit_menu(desktop, binary):
    program, main = started(desktop, binary)
    program.open_menu_item("Beenden")
    dialog = program.window("Beenden?")
    program.wait_active("Beenden?")
    program.find(dialog, "label", "Wirklich Beenden?")
    quit_button = program.find(dialog, "push button", "Beenden")
    resume = program.find(dialog, "push button", "Weiterspielen")
    wait_until(lambda: program.focused(quit_button), "Beenden to have the focus first")
    desktop.key("Tab")
    wait_until(lambda: program.focused(resume), "Weiterspielen to have the focus")
    desktop.key("Return")  # Enter clicks the focused button
    program.wait_gone("Beenden?")
    main.enter("8", 2)  # the game goes on

    # The window keeps its focused control: back to Beenden, then Enter.
    program.open_menu_item("Beenden")
    program.wait_active("Beenden?")
    desktop.key("shift+Tab")
    wait_until(lambda: program.focused(quit_button), "Beenden to have the focus")
    desktop.key("Return")
    program.expect_exit_ok()


@case
def exit_target_notice(desktop, binary):
    program, main = started(desktop, binary, coups=())
    program.set_limits(-10, 50)
    type_number(program, main, "5")
    notice = check_notice(program, "Gewinnziel", TARGET_LINES)
    program.wait_active("Gewinnziel")
    desktop.key("Escape")  # does nothing
    program.click(program.find(notice, "push button", "Beenden"))
    program.expect_exit_ok()


@case
def exit_loss_notice(desktop, binary):
    program, main = started(desktop, binary, coups=())
    program.set_limits(50, 0)
    # Seven different numbers in a row place the first bet: the balance falls to 93.
    for n, number in enumerate([1, 2, 3, 4, 5, 6], start=1):
        main.enter(str(number), n)
    type_number(program, main, "7")
    notice = check_notice(program, "Verlust", LOSS_LINES)
    shown = main.values()
    expect_equal((shown["Coup"], shown["Saldo Neu"]), ("7", "93"), "coup and balance under the loss notice")
    program.click(program.find(notice, "push button", "Beenden"))
    program.expect_exit_ok()


@case
def exit_both_notices(desktop, binary):
    # Target -10 and max loss -20: the first coup is above 90 and below 120 at once.
    program, main = started(desktop, binary, coups=())
    program.set_limits(-10, -20)
    type_number(program, main, "5")
    notice = check_notice(program, "Gewinnziel", TARGET_LINES)
    program.click(program.find(notice, "push button", "Beenden"))
    program.expect_exit_ok()


def signal_case(number, modal):
    def run(desktop, binary):
        if modal == "Anfangssaldo":
            program = Program(desktop, binary)
            program.wait_active("Anfangssaldo")
        else:
            program, main = started(desktop, binary)
            if modal:
                program.open_menu_item("Gewinn und Verluststufe")
                program.wait_active(modal)
        program.signal(number)
        program.expect_exit_ok()

    return run


for _name, _number, _modal in [("sigterm", signal.SIGTERM, None), ("sighup", signal.SIGHUP, None),
                               ("sigterm-modal", signal.SIGTERM, "Gewinn + Verlust"),
                               ("sighup-start", signal.SIGHUP, "Anfangssaldo")]:
    CASES[f"exit-{_name}"] = signal_case(_number, _modal)


@case
def exit_session_end(desktop, binary):
    """The X session manager starts the program and ends the session while Anfangssaldo is open."""
    session = SessionManager(desktop, binary, {"QT_QPA_PLATFORM": "xcb"})
    dialog = desktop.toplevel("Anfangssaldo")
    wait_until(lambda: desktop.active_window() == dialog, "Anfangssaldo to be the active window")
    session.shutdown_immediately()
    session.expect_program_exit_ok()


# --- start-up failures --------------------------------------------------------------

NO_DISPLAY = "kolvarin: keine grafische Anzeige erreichbar (DISPLAY oder WAYLAND_DISPLAY prüfen)"
# Qt's debug output, with QT_DEBUG_PLUGINS=1, while it looks for its platform plugins.
PLATFORM_SEARCH = re.compile(r'^qt\.core\.plugin\.factoryloader: checking directory path ".*/platforms"', re.M)


@case
def start_failures(desktop, binary):
    """A start that fails says why in one line and exits with a failure status: the German
    line only when no display answers; otherwise Qt's own reason (here with X there). Debug
    output the user turned on comes before that line, as Qt writes it."""
    platform_not_found = re.compile(r'kolvarin: Could not find the Qt platform plugin "nonexistent".*initialized.*')
    for what, changes, expected in [
        ("no display set", {"DISPLAY": None, "WAYLAND_DISPLAY": None, "QT_QPA_PLATFORM": None}, NO_DISPLAY),
        ("an X display nobody serves", {"DISPLAY": ":65000", "QT_QPA_PLATFORM": "xcb"}, NO_DISPLAY),
        ("a Wayland display nobody serves",
         {"DISPLAY": None, "WAYLAND_DISPLAY": "wayland-kolvarin-none", "QT_QPA_PLATFORM": "wayland"}, NO_DISPLAY),
        ("a Wayland display nobody serves, plugin debugging on",
         {"DISPLAY": None, "WAYLAND_DISPLAY": "wayland-kolvarin-none", "QT_QPA_PLATFORM": "wayland",
          "QT_DEBUG_PLUGINS": "1"}, NO_DISPLAY),
        ("a platform that does not exist", {"QT_QPA_PLATFORM": "nonexistent"}, platform_not_found),
        ("an X display nobody serves, plugin debugging on",
         {"DISPLAY": ":65000", "QT_QPA_PLATFORM": "xcb", "QT_DEBUG_PLUGINS": "1"}, NO_DISPLAY),
        ("a platform that does not exist, plugin debugging on",
         {"QT_QPA_PLATFORM": "nonexistent", "QT_DEBUG_PLUGINS": "1"}, platform_not_found),
    ]:
        env = desktop.base_env()
        for name, value in changes.items():
            env.pop(name, None)
            if value is not None:
                env[name] = value
        out = subprocess.run([binary], env=env, capture_output=True, text=True, timeout=60)
        check(out.returncode != 0, f"{what}: exit status 0")
        check(not out.stdout, f"{what}: output on stdout: {out.stdout!r}")
        *before, last = out.stderr.splitlines() or [""]
        if isinstance(expected, str):
            expect_equal(last, expected, what)
        else:
            check(expected.fullmatch(last) is not None, f"{what}: {last!r}")
        if "QT_DEBUG_PLUGINS" in changes:
            check(PLATFORM_SEARCH.search(out.stderr) is not None, f"{what}: no plugin search shown: {out.stderr!r}")
            check(not any(line.startswith("kolvarin:") for line in before), f"{what}: more than one line of ours")
        else:
            check(not before, f"{what}: not one line: {out.stderr!r}")


@case
def start_messages(desktop, binary):
    """On a start that goes on, what Qt said while connecting to the display is kept and
    written as Qt writes it (its message pattern, its categories), after the start."""
    bogus_first = 'Could not find the Qt platform plugin "bogus" in ""'
    for what, env, expected in [
        ("a platform list whose first entry does not exist", {"QT_QPA_PLATFORM": "bogus;offscreen"},
         re.compile("^qt\\.qpa\\.plugin: " + re.escape(bogus_first) + "$", re.M)),
        ("the same with the user's message pattern",
         {"QT_QPA_PLATFORM": "bogus;offscreen", "QT_MESSAGE_PATTERN": "<%{type}> [%{category}] %{message}"},
         re.compile("^<warning> \\[qt\\.qpa\\.plugin\\] " + re.escape(bogus_first) + "$", re.M)),
        ("plugin debugging on", {"QT_DEBUG_PLUGINS": "1"}, PLATFORM_SEARCH),
    ]:
        program = Program(desktop, binary, env=env)
        if "offscreen" not in env.get("QT_QPA_PLATFORM", ""):
            program.window("Anfangssaldo")  # started: the start-up messages are behind it
        wait_until(lambda pattern=expected, shown=program: pattern.search(shown.output(whole=True)),
                   f"{what}: Qt's start-up messages")
        check("kolvarin:" not in program.output(whole=True), f"{what}: a failure reported: {program.output()!r}")
        desktop.stop(program.process)


# --- window manager -----------------------------------------------------------------


@case
def topmost(desktop, binary):
    program, main = started(desktop, binary)
    main_x = desktop.toplevel(MAIN)
    geometry = desktop.client_geometry(main_x)

    def above():
        return "_NET_WM_STATE_ABOVE" in desktop.net_wm_state(main_x)

    def unchanged(when):
        expect_equal(desktop.client_geometry(main_x), geometry, f"main window geometry {when}")

    check(not above(), "the main window starts above the others")
    program.click(program.find(main.window, "push button", "Vordergrund"))
    wait_until(above, "_NET_WM_STATE_ABOVE after Vordergrund")
    unchanged("after Vordergrund")

    # A modal window and the error box take the above state away while they are open.
    program.open_menu_item("Gewinn und Verluststufe")
    dialog = program.window("Gewinn + Verlust")
    wait_until(lambda: not above(), "the above state to be dropped under Gewinn + Verlust")
    program.click(program.find(dialog, "push button", "OK"))
    program.wait_gone("Gewinn + Verlust")
    wait_until(above, "the above state back after Gewinn + Verlust")
    unchanged("after Gewinn + Verlust")

    program.click(main.edit)  # the focus stayed on Vordergrund
    wait_until(lambda: program.focused(main.edit), "Eingabe to have the focus")
    desktop.type("x")
    desktop.key("Return")
    box = program.window("kolvarin")
    wait_until(lambda: not above(), "the above state to be dropped under the error box")
    program.click(program.find(box, "push button", "OK"))
    program.wait_gone("kolvarin")
    wait_until(above, "the above state back after the error box")
    unchanged("after the error box")

    program.click(program.find(main.window, "push button", "Hintergrund"))
    wait_until(lambda: not above(), "_NET_WM_STATE_ABOVE cleared by Hintergrund")
    unchanged("after Hintergrund")
    desktop.close_window(main_x)
    program.expect_exit_ok()


# Designed outer frames (left, top, width, height). The program sizes the client area as
# the designed size less classic frame metrics: 4 px borders and a 19 px caption.
FRAMES = {
    MAIN: (324, 65, 194, 447),
    "Anfangssaldo": (460, 313, 233, 128),
    "Gewinn + Verlust": (531, 215, 192, 149),
    "Beenden?": (687, 194, 169, 121),
    "Gewinnziel": (192, 114, 227, 143),
    "Verlust": (425, 113, 233, 144),
}
CLASSIC_WIDTH = 2 * 4
CLASSIC_HEIGHT = 2 * 4 + 19


def check_frame(desktop, title):
    """The real outer frame (client geometry plus _NET_FRAME_EXTENTS) against the designed one.

    Position: the frame's top-left corner is at the designed point, exactly (NorthWest gravity).
    Size: the client area is the designed size less the classic metrics, exactly, so the real
    outer size differs from the designed one by what openbox's frame differs from the classic
    one: tolerance |left + right - 8| in width and |top + bottom - 27| in height.
    """
    window = desktop.toplevel(title)
    left, right, top, bottom = wait_until(lambda: desktop.frame_extents(window), f"frame extents of {title!r}")
    x, y, width, height = desktop.client_geometry(window)
    frame = (x - left, y - top, width + left + right, height + top + bottom)
    dx, dy, dw, dh = FRAMES[title]
    tolerance = (abs(left + right - CLASSIC_WIDTH), abs(top + bottom - CLASSIC_HEIGHT))
    problems = []
    if frame[:2] != (dx, dy):
        problems.append(f"frame at {frame[:2]}, designed {(dx, dy)}")
    if (width, height) != (dw - CLASSIC_WIDTH, dh - CLASSIC_HEIGHT):
        problems.append(f"client area {width}x{height}, designed {dw - CLASSIC_WIDTH}x{dh - CLASSIC_HEIGHT}")
    if abs(frame[2] - dw) > tolerance[0] or abs(frame[3] - dh) > tolerance[1]:
        problems.append(f"outer size {frame[2]}x{frame[3]}, designed {dw}x{dh}, tolerance {tolerance}")
    check(not problems, f"{title!r}: " + "; ".join(problems))


@case
def geometry(desktop, binary):
    program = Program(desktop, binary)
    program.wait_active("Anfangssaldo")
    check_frame(desktop, MAIN)
    check_frame(desktop, "Anfangssaldo")
    main = program.confirm_start()
    program.open_menu_item("Gewinn und Verluststufe")
    program.wait_active("Gewinn + Verlust")
    check_frame(desktop, "Gewinn + Verlust")
    program.click(program.find(program.window("Gewinn + Verlust"), "push button", "OK"))
    program.wait_gone("Gewinn + Verlust")
    program.open_menu_item("Beenden")
    program.wait_active("Beenden?")
    check_frame(desktop, "Beenden?")
    program.click(program.find(program.window("Beenden?"), "push button", "Weiterspielen"))
    program.wait_gone("Beenden?")
    program.set_limits(-10, -20)
    desktop.type("5")
    desktop.key("Return")
    for title in ["Gewinnziel", "Verlust"]:  # both notices, one after the other
        program.wait_active(title)
        check_frame(desktop, title)
        desktop.close_window(desktop.toplevel(title))
        program.wait_gone(title)
    main.wait_coup(1)
    check_frame(desktop, MAIN)  # nothing moved it
    desktop.close_window(desktop.toplevel(MAIN))
    program.expect_exit_ok()


def check_labels(program, window):
    """No label's text runs into a button or an entry field of its window, or out of the window.

    A label that sizes itself to its text is as wide as its text, so its extents are the text's.
    """
    def inside(inner, outer):
        return (inner[0] >= outer[0] and inner[1] >= outer[1]
                and inner[0] + inner[2] <= outer[0] + outer[2] and inner[1] + inner[3] <= outer[1] + outer[3])

    def intersect(a, b):
        return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]

    nodes = [node for node in program.descendants(window) if program.showing(node)]
    labels = [node for node in nodes if node.get_role_name() == "label" and node.get_name()]
    controls = [node for node in nodes if node.get_role_name() in {"push button", "text"}]
    check(labels, f"no labels found in {window.get_name()!r}")
    area = program.extents(window)
    problems = []
    for label in labels:
        where = program.extents(label)
        if not inside(where, area):
            problems.append(f"{label.get_name()!r} at {where} leaves the window {area}")
        for control in controls:
            if intersect(where, program.extents(control)):
                problems.append(f"{label.get_name()!r} at {where} runs into {control.get_role_name()} "
                                f"{control.get_name()!r} at {program.extents(control)}")
    check(not problems, f"{window.get_name()!r}: " + "; ".join(problems))


@case
def label_overlap(desktop, binary):
    program = Program(desktop, binary)
    program.wait_active("Anfangssaldo")
    check_labels(program, program.window("Anfangssaldo"))
    main = program.confirm_start()
    check_labels(program, main.window)
    for item, title, leave in [("Gewinn und Verluststufe", "Gewinn + Verlust", "OK"),
                               ("Beenden", "Beenden?", "Weiterspielen")]:
        program.open_menu_item(item)
        program.wait_active(title)
        dialog = program.window(title)
        check_labels(program, dialog)
        program.click(program.find(dialog, "push button", leave))
        program.wait_gone(title)
    program.set_limits(-10, -20)
    desktop.type("5")
    desktop.key("Return")
    for title in ["Gewinnziel", "Verlust"]:  # both notices, one after the other
        program.wait_active(title)
        check_labels(program, program.window(title))
        desktop.close_window(desktop.toplevel(title))
        program.wait_gone(title)
    desktop.close_window(desktop.toplevel(MAIN))
    program.expect_exit_ok()


# --- keyboard -----------------------------------------------------------------------

IGNORED_KEYS = ["Escape", "shift+Return", "ctrl+Return", "alt+Return", "shift+KP_Enter"]


@case
def keyboard(desktop, binary):
    program = Program(desktop, binary)
    dialog = program.window("Anfangssaldo")
    program.wait_active("Anfangssaldo")
    field = program.find(dialog, "text", "Anfangssaldo")
    wait_until(lambda: program.focused(field), "the starting balance field to have the focus")
    ok = program.find(dialog, "push button", "OK")
    desktop.key("Tab")
    wait_until(lambda: program.focused(ok), "OK to have the focus")
    desktop.key(*IGNORED_KEYS, "shift+Tab")
    # shift+Tab was handled after the ignored keys: the window is still open, the field unchanged.
    wait_until(lambda: program.focused(field), "the field to have the focus again")
    check("Anfangssaldo" in program.windows(), "Anfangssaldo closed by a key that does nothing")
    expect_equal(program.text(field), "100", "starting balance field")
    desktop.key("Tab", "Return")  # Enter on the focused OK clicks it
    program.wait_gone("Anfangssaldo")

    main = program.main_window()
    program.wait_active(MAIN)
    wait_until(lambda: program.focused(main.edit), "Eingabe to have the focus")
    settle(program, main, "")
    desktop.type("5")
    desktop.key(*IGNORED_KEYS)
    settle(program, main, "6")
    shown = main.values()
    expect_equal((shown["Coup"], shown["Eingabe"]), ("--", "56"), "coup and Eingabe after keys that do nothing")
    check(MAIN in program.windows(), "the main window closed by a key that does nothing")
    desktop.key("KP_Enter")  # the keypad's Enter counts as Enter
    main.wait_coup(1)

    # A modal window stays open under Escape; Enter on its focused button clicks it.
    program.open_menu_item("Beenden")
    quit_dialog = program.window("Beenden?")
    program.wait_active("Beenden?")
    resume = program.find(quit_dialog, "push button", "Weiterspielen")
    desktop.key("Escape", "Tab")
    wait_until(lambda: program.focused(resume), "Weiterspielen to have the focus")
    check("Beenden?" in program.windows(), "Escape closed Beenden?")
    desktop.key("Escape", "Return")
    program.wait_gone("Beenden?")
    check(program.running(), "Weiterspielen ended the program")

    # Falscheingabe has no function yet and says so.
    wait_until(lambda: program.focused(main.edit), "Eingabe to have the focus")
    program.click(program.find(main.window, "push button", "Falscheingabe"))
    program.find(main.window, "push button", "Leider noch ohne Funktion")
    desktop.close_window(desktop.toplevel(MAIN))
    program.expect_exit_ok()


@case
def menu_keyboard(desktop, binary):
    """The menu bar from the keyboard: Alt or F10 enters it, Return or Down opens Datei, Escape
    closes the menu and a second Escape leaves the bar; commands chosen with the keys. Each time
    the focus comes back to Eingabe, where the next digit lands."""
    program = Program(desktop, binary)
    main = program.confirm_start()
    datei = program.find(main.window, "menu item", "Datei")

    def menu_open():
        return any(node.get_role_name() == "popup menu" and program.showing(node)
                   for node in program.descendants(main.window))

    for enter, open_key, digit in [("alt", "Return", "5"), ("F10", "Down", "6")]:
        desktop.key(enter)
        wait_until(lambda: program.focused(datei), f"{enter}: Datei to have the focus")
        desktop.key(open_key)
        wait_until(menu_open, f"{enter}, {open_key}: the menu Datei to open")
        desktop.key("Escape")
        wait_until(lambda: not menu_open(), "Escape to close the menu")
        wait_until(lambda: program.focused(datei), "the bar to keep the focus after the menu closed")
        desktop.key("Escape")
        wait_until(lambda: program.focused(main.edit), "a second Escape to give the focus back to Eingabe")
        if digit == "5":
            expect_equal(program.selection(main.edit), "00", "Eingabe after leaving the bar")
            desktop.type(digit)
            wait_until(lambda: program.text(main.edit) == digit, "the digit to replace the selected 00")
        else:
            settle(program, main, digit)
    expect_equal(main.values()["Coup"], "--", "coup after keys in the bar")

    # Commands chosen with the keys; after their window the focus is in Eingabe again.
    desktop.key("alt", "Down", "Down", "Return")
    program.wait_active("Gewinn + Verlust")
    desktop.close_window(desktop.toplevel("Gewinn + Verlust"))
    program.wait_gone("Gewinn + Verlust")
    program.wait_active(MAIN)
    wait_until(lambda: program.focused(main.edit), "Eingabe to have the focus after Gewinn + Verlust")
    settle(program, main, "7")
    desktop.key("F10", "Return", "Return")  # Beenden, the first command
    quit_dialog = program.window("Beenden?")
    program.wait_active("Beenden?")
    resume = program.find(quit_dialog, "push button", "Weiterspielen")
    desktop.key("Tab")
    wait_until(lambda: program.focused(resume), "Weiterspielen to have the focus")
    desktop.key("Return")
    program.wait_gone("Beenden?")
    wait_until(lambda: program.focused(main.edit), "Eingabe to have the focus after Beenden?")
    settle(program, main, "8")
    expect_equal(program.text(main.edit), "5678", "Eingabe")
    desktop.key("ctrl+a", "BackSpace")
    main.enter("9", 1)  # Enter in Eingabe still confirms
    desktop.close_window(desktop.toplevel(MAIN))
    program.expect_exit_ok()


# --- start-up options ---------------------------------------------------------------


@case
def arguments_ignored(desktop, binary):
    program = Program(desktop, binary, args=["-stylesheet", "/nonexistent", "-style", "Windows",
                                             "-platform", "offscreen"])
    desktop.toplevel("Anfangssaldo")  # on the display server, not offscreen
    program.confirm_start()
    desktop.toplevel(MAIN)
    desktop.close_window(desktop.toplevel(MAIN))
    program.expect_exit_ok()
    check("nonexistent" not in program.output(), f"the style sheet option was read: {program.output()!r}")


# --- accessibility ------------------------------------------------------------------

ENGLISH = re.compile(r"\b(Cancel|Close|Input|Edit|Button|Label|Value|Untitled)\b", re.IGNORECASE)
NAMED_ROLES = {"push button", "text", "entry", "password text", "menu item", "check box", "radio button"}


def audit(program, window, problems, dump):
    """Controls a player uses need a German name or description; value labels a description."""
    dump.append(f"{window.get_role_name()} {window.get_name()!r}")

    def walk(node, depth):
        for i in range(node.get_child_count()):
            child = node.get_child_at_index(i)
            if child is None:
                continue
            role, name, description = child.get_role_name(), child.get_name(), child.get_description()
            dump.append(f"{'  ' * depth}{role} {name!r} {description!r}")
            where = f"{window.get_name()!r}: {role} {name!r}"
            if role in NAMED_ROLES and not (name.strip() or description.strip()):
                problems.append(f"{where} has neither a name nor a description")
            if role == "label" and re.fullmatch(r"-?\d+|--", name) and not description.strip():
                problems.append(f"{where} shows a value but has no description")
            if ENGLISH.search(name) or ENGLISH.search(description):
                problems.append(f"{where} {description!r} is not German")
            walk(child, depth + 1)

    walk(window, 1)


@case
def accessible_names(desktop, binary):
    problems, dump = [], []
    program = Program(desktop, binary)
    audit(program, program.window("Anfangssaldo"), problems, dump)
    main = program.confirm_start()
    audit(program, main.window, problems, dump)
    main.enter("5", 1)
    audit(program, main.window, problems, dump)  # with values shown
    desktop.type("x")
    desktop.key("Return")
    box = program.window("kolvarin")
    audit(program, box, problems, dump)
    program.click(program.find(box, "push button", "OK"))
    program.wait_gone("kolvarin")
    for item, title, leave in [("Gewinn und Verluststufe", "Gewinn + Verlust", "OK"),
                               ("Beenden", "Beenden?", "Weiterspielen")]:
        program.open_menu_item(item)
        dialog = program.window(title)
        audit(program, dialog, problems, dump)
        program.click(program.find(dialog, "push button", leave))
        program.wait_gone(title)
    program.set_limits(-10, -20)
    desktop.type("5")
    desktop.key("Return")
    for title in ["Gewinnziel", "Verlust"]:
        audit(program, program.window(title), problems, dump)
        desktop.close_window(desktop.toplevel(title))
        program.wait_gone(title)
    print("\n".join(dump))
    check(not problems, "accessibility problems:\n" + "\n".join(problems))
    desktop.close_window(desktop.toplevel(MAIN))
    program.expect_exit_ok()


import e2e_footprint as footprint  # noqa: E402

CASES["no-footprint"] = footprint.no_footprint
