"""End-to-end cases of kolvarin-chancen, each run on its own Desktop by e2e_run.py --suite chancen.

The window is used from outside as a player uses it: settings typed into its fields with
the keyboard, the answer read back through AT-SPI and checked against `kolvarin-sim exact`
for the same settings (KOLVARIN_E2E_SIM names it). On X the window's WM_CLASS must match
the desktop entry (KOLVARIN_E2E_DESKTOP_ENTRY names it), on Wayland its app id.
"""

import os
import re
import subprocess

from e2e_desktop import E2EError, Program, check, expect_equal, wait_until

TITLE = "Kolvarin Chancen"
APP_ID = "org.kolvarin.Chancen"
FIELDS = ["Anfangssaldo", "Gewinnvorgabe", "Maximaler Verlust", "Höchstens Coups"]
DEFAULTS = {"Anfangssaldo": "100", "Gewinnvorgabe": "50", "Maximaler Verlust": "50", "Höchstens Coups": ""}
FIGURES = ["Chance Gewinnziel", "Chance Verlustgrenze", "Chance Coup-Grenze", "Mittlere Coups", "Median Coups",
           "Ende bis Coup 90 %", "Ende bis Coup 99 %", "Mittlerer Endsaldo", "Mittleres Ergebnis je Spiel",
           "Ergebnis je Setzcoup"]
BUTTONS = ["Neues Beispiel", "Permanenz öffnen…", "Bild speichern…"]
CASES = {}
X11_ONLY = {"chancen-keyboard", "chancen-names"}


def case(function):
    CASES[function.__name__.replace("_", "-")] = function
    return function


# --- kolvarin-sim exact, the reference ---------------------------------------------------

SIM_LINES = {
    "Chance Gewinnziel": r"^\s+Gewinnziel erreicht\s+(.+ %)$",
    "Chance Verlustgrenze": r"^\s+Verlustgrenze erreicht\s+(.+ %)$",
    "Chance Coup-Grenze": r"^\s+Coup-Grenze erreicht\s+(.+ %)$",
}


def sim_exact(desktop, start, target, limit, cap=None):
    """The chances `kolvarin-sim exact` prints for the settings, by figure name."""
    sim = os.environ.get("KOLVARIN_E2E_SIM")
    check(sim, "KOLVARIN_E2E_SIM does not name kolvarin-sim")
    argv = [sim, "exact", "--start", str(start), "--target", str(target), "--limit", str(limit)]
    if cap is not None:
        argv += ["--max-coups", str(cap)]
    out = subprocess.run(argv, env=desktop.base_env(), capture_output=True, text=True, timeout=120)
    check(out.returncode == 0, f"{' '.join(argv)}: {out.returncode} {out.stderr}")
    found = {}
    for name, pattern in SIM_LINES.items():
        match = re.search(pattern, out.stdout, re.MULTILINE)
        if match:
            found[name] = match.group(1)
    check("Chance Gewinnziel" in found, f"no target chance in kolvarin-sim's report:\n{out.stdout}")
    return found


# --- the window ----------------------------------------------------------------------------


class Chancen:
    def __init__(self, desktop, binary):
        self.program = Program(desktop, binary)
        self.desktop = desktop
        self.window = self.program.window(TITLE)
        self.program.wait_active(TITLE)
        self.fields = {name: self.program.find(self.window, "text", name) for name in FIELDS}
        self.figures = {name: self.program.find(self.window, "label", name) for name in FIGURES}

    def value(self, name):
        """What the figure shows: its text over AT-SPI's text interface, else its description
        (a label whose accessible name is set hands its text on only that way)."""
        node = self.figures[name]
        if "Text" in node.get_interfaces():
            text = self.program.text(node)
            if text:
                return text
        return node.get_description()

    def wait_answer(self, name, expected, what):
        try:
            wait_until(lambda: self.value(name) == expected, f"{name} to show {expected!r} ({what})")
        except E2EError as error:
            status = self.program.find(self.window, "label", "Status")
            raise E2EError(f"{error}; shown {self.value(name)!r}, status {status.get_description()!r}") from None

    def focus_field(self, name):
        """Into the field by its mnemonic (the Alt key its label names), as a keyboard user does."""
        field = self.fields[name]
        binding = self.mnemonic(field)
        check(binding, f"{name!r} has no mnemonic (no key binding over AT-SPI)")
        self.desktop.key(binding)
        wait_until(lambda: self.program.focused(field), f"{name} to have the focus after {binding}")

    def mnemonic(self, node):
        """The Alt key binding that Qt reports for a control (from its label's & or its own text)."""
        Atspi = self.program.Atspi
        if "Action" not in node.get_interfaces():
            return None
        for index in range(Atspi.Action.get_n_actions(node)):
            binding = Atspi.Action.get_key_binding(node, index)
            key = xdotool_key(binding)
            if key:
                return key
        return None

    def type_into(self, name, text):
        field = self.fields[name]
        self.focus_field(name)
        self.desktop.key("ctrl+a", "BackSpace")
        if text:
            self.desktop.type(text)
        wait_until(lambda: self.program.text(field) == text, f"{name} to show {text!r}")


def xdotool_key(binding):
    """Qt's key binding ("<Alt>g", "Alt+G") as xdotool's key name ("alt+g"), or None."""
    if not binding:
        return None
    first = binding.split(";")[0]
    match = re.fullmatch(r"(?:<Alt>|Alt\+)(.)", first.strip(), re.IGNORECASE)
    return f"alt+{match.group(1).lower()}" if match else None


def check_identity(desktop, chancen):
    """The desktop entry's name for the window: WM_CLASS on X, the app id on Wayland."""
    if desktop.PLATFORM == "wayland":
        views = [v for v in desktop.views() if v.get("name") == TITLE]
        check(views, f"sway shows no window {TITLE!r}")
        expect_equal(views[0].get("app_id"), APP_ID, "the window's app id")
        return
    window = desktop.toplevel(TITLE)
    out = desktop.run(["xprop", "-id", str(window), "WM_CLASS"])
    classes = re.findall(r'"([^"]*)"', out)
    check(len(classes) == 2, f"WM_CLASS: {out!r}")
    entry = os.environ.get("KOLVARIN_E2E_DESKTOP_ENTRY")
    check(entry and os.path.basename(entry) == APP_ID + ".desktop",
          f"KOLVARIN_E2E_DESKTOP_ENTRY does not name {APP_ID}.desktop: {entry!r}")
    with open(entry, encoding="utf-8") as text:
        wm_class = re.search(r"^StartupWMClass=(.*)$", text.read(), re.MULTILINE)
    check(wm_class, f"{entry} has no StartupWMClass")
    expect_equal(classes[1], wm_class.group(1), "WM_CLASS's class against the desktop entry's StartupWMClass")


# --- cases -------------------------------------------------------------------------------


@case
def chancen_answer(desktop, binary):
    """Defaults as at first start; new settings typed by keyboard give kolvarin-sim's answer,
    a bad one is marked at its field and leaves the last answer standing."""
    chancen = Chancen(desktop, binary)
    program = chancen.program
    check_identity(desktop, chancen)
    for name, text in DEFAULTS.items():
        expect_equal(program.text(chancen.fields[name]), text, f"{name} at first start")
    default = sim_exact(desktop, 100, 50, 50)
    chancen.wait_answer("Chance Gewinnziel", default["Chance Gewinnziel"], "at first start")

    # Each row is typed over the one before; none needs Enter.
    for start, target, limit, cap in [(100, 120, 80, None), (100, 120, 80, 200), (-20, 0, 30, 5)]:
        settings = {"Anfangssaldo": str(start), "Gewinnvorgabe": str(target), "Maximaler Verlust": str(limit),
                    "Höchstens Coups": "" if cap is None else str(cap)}
        for name, text in settings.items():
            if program.text(chancen.fields[name]) != text:
                chancen.type_into(name, text)
        expected = sim_exact(desktop, start, target, limit, cap)
        what = f"start {start}, target {target}, limit {limit}, cap {cap}"
        for name, text in expected.items():
            chancen.wait_answer(name, text, what)

    # Not a number: the reason at the field, the last answer kept and marked as not current.
    last = chancen.value("Chance Gewinnziel")
    chancen.type_into("Gewinnvorgabe", "zehn")
    error = program.find(chancen.window, "label", "Gewinnvorgabe Fehler")
    status = program.find(chancen.window, "label", "Status")
    wait_until(lambda: program.showing(error), "the field's reason to show")
    wait_until(lambda: "nicht aktuell" in (status.get_description() or program_label_text(program, status)),
               "the status to say the figures are not current")
    expect_equal(chancen.value("Chance Gewinnziel"), last, "the last answer after a bad input")
    check(not any(window.get_role_name() == "alert" for window in program.windows().values()),
          "a message box opened")


def program_label_text(program, label):
    return program.text(label) if "Text" in label.get_interfaces() else ""


@case
def chancen_keyboard(desktop, binary):
    """Every field has a mnemonic that puts the focus into it; on every picture page (chosen
    by its mnemonic) Tab reaches every field and every button shown and comes back to where
    it began."""
    chancen = Chancen(desktop, binary)
    program = chancen.program
    for name in FIELDS:
        chancen.focus_field(name)

    def focused():
        nodes = [node for node in program.descendants(chancen.window) if program.focused(node)]
        # Qt reports the current page tab as focused while another control has the focus
        # too: the control is the other one.
        if len(nodes) > 1:
            nodes = [node for node in nodes if node.get_role_name() not in ("page tab list", "page tab")] or nodes[:1]
        check(len(nodes) <= 1, f"more than one control reports the focus: {[n.get_name() for n in nodes]}")
        return nodes[0] if nodes else None

    def tab_cycle():
        """The names Tab visits from the first field until it is back there."""
        chancen.focus_field(FIELDS[0])
        first = wait_until(focused, "a focused control")
        chain = [first]
        for _ in range(60):
            before = chain[-1]
            desktop.key("Tab")
            current = wait_until(lambda: (lambda node: node if node is not None and node != before else None)(
                focused()), f"Tab to move on from {before.get_name()!r}")
            if current == first:
                return chain
            chain.append(current)
        raise E2EError(f"Tab did not come back to {first.get_name()!r}: {[n.get_name() for n in chain]}")

    pages = [node.get_name() for node in program.descendants(chancen.window) if node.get_role_name() == "page tab"]
    check(len(pages) >= 5, f"picture pages: {pages}")
    seen_buttons = set()
    for index, page in enumerate(pages):
        chain = tab_cycle()
        names = [node.get_name() or node.get_role_name() for node in chain]
        missing = [name for name in FIELDS if name not in names]
        check(not missing, f"on page {page!r} Tab does not reach the fields {missing} (reached {names})")
        shown = {node.get_name() for node in program.descendants(chancen.window)
                 if node.get_role_name() == "push button" and program.showing(node)}
        missing = sorted(shown - set(names))
        check(not missing, f"on page {page!r} Tab does not reach the buttons {missing} (reached {names})")
        seen_buttons |= shown
        if index + 1 < len(pages):
            # To the next page by its mnemonic.
            following = pages[index + 1]
            tab = next(node for node in program.descendants(chancen.window)
                       if node.get_role_name() == "page tab" and node.get_name() == following)
            binding = chancen.mnemonic(tab)
            check(binding, f"page {following!r} has no mnemonic")
            desktop.key(binding)
            # The tab bar is named after its current page.
            wait_until(lambda: any(node.get_role_name() == "page tab list" and node.get_name() == following
                                   for node in program.descendants(chancen.window)),
                       f"page {following!r} chosen with {binding}")
    missing = sorted(set(BUTTONS) - seen_buttons)
    check(not missing, f"buttons shown on no page: {missing}")


@case
def chancen_names(desktop, binary):
    """Every control and figure has an accessible name, and every button a mnemonic."""
    chancen = Chancen(desktop, binary)
    program = chancen.program
    problems = []
    controls = {"push button", "text", "page tab", "check box", "radio button", "combo box", "spin button",
                "slider", "menu item", "progress bar", "image", "canvas", "table", "label"}
    named = 0
    for node in program.descendants(chancen.window):
        role = node.get_role_name()
        if role not in controls:
            continue
        name = node.get_name()
        if role == "label" and not name:
            # A caption or a plain text: its text is its name; only an empty one is nameless.
            continue
        if not name:
            problems.append(f"a {role} without a name (description {node.get_description()!r})")
            continue
        named += 1
        if role == "push button" and program.showing(node) and chancen.mnemonic(node) is None:
            problems.append(f"button {name!r} has no mnemonic")
    for name in [*FIELDS, *FIGURES, "Status"]:
        if not any(node.get_name() == name for node in program.descendants(chancen.window)):
            problems.append(f"no control named {name!r}")
    # The pictures: each page of the tab widget names its picture.
    pages = {node.get_name() for node in program.descendants(chancen.window) if node.get_role_name() == "page tab"}
    for page in ["Endsalden", "Karte", "Dauer", "Beispielspiel", "Permanenz"]:
        if page not in pages:
            problems.append(f"no picture page {page!r} (pages: {sorted(pages)})")
    check(named > len(FIELDS) + len(FIGURES), f"only {named} named controls found: the tree was not read")
    check(not problems, "accessibility problems:\n  " + "\n  ".join(problems))
