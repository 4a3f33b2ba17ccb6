#!/usr/bin/python3
"""Walks the running wizard's accessibility tree over AT-SPI, as a screen reader sees it.

Run inside a virtual X server and a private session bus (scripts/check-accessibility.sh does
that, on a sample installation whose list file already gives QM1 its store). This program
starts the AT-SPI bus and the wizard itself, then walks one or more scenarios:

  finish  the whole wizard. Welcome (Back unavailable) -> introduction (Next enabled; More
          Information; Back to the welcome page and Next again) -> queue manager stores: the
          list with its columns and rows, Locate Store and the "does not use SSL" check box
          unavailable until a row is selected, Next unavailable while QM2 has no store; QM2's
          row is selected through the list's table interface and marked "does not use SSL"
          through the check box's own action, which enables Next; QM1's row is selected and
          keeps its store -> client stores (Remove unavailable, Next enabled) -> check: the
          real checker runs, the list holds one row, QM1's store "Ready for migration", and
          Next is enabled; the row is selected through its cell's action and Details opens the
          File Details dialog, whose read-only file name and output (the checker's) are read
          and whose OK closes it -> completion: Finish enabled, Next hidden -> Finish: the
          program ends with status 0 and its log with the completion page's line.
          A user the checker does not serve (not root, not in group tesseladm) gets "Not
          authorized" on the check page; the walk says so and ends there with Cancel.
  cancel  welcome -> introduction -> Cancel: status 0, and the log ends with the Cancel line.

On every page it checks the controls: buttons, check boxes, labels with text, lists, trees and
text fields carry an accessible name; every enabled button offers a press action; nothing
focusable is unnamed; one control has the keyboard focus; a page's lists are shown; More
Information shows the page's own help page in the wizard's help window, whose text is named
after the page and begins with its heading, and which Close ends (or, for a page that is not
installed, a message box that is answered through AT-SPI). A stand-in for the desktop's viewer
records whatever would go past the help window; anything it records fails the check.

Lesser matters are reported as findings: unnamed pictures, text carried by a role that is not
text, the focus on an object that takes none of its own, a drawn line exposed as a frame. With
--strict they fail the check too.

For every page it prints what a screen reader announces: role, name and states of each
showing object, and a list's columns and rows as its table interface gives them. Exit status 0
when every check passes, 1 with the reasons otherwise, 75 when the virtual display does not
answer (the caller makes a new session). Everything it starts is ended before it returns.
"""

import argparse
import grp
import os
import pwd
import re
import shutil
import signal
import socket
import struct
import subprocess
import sys
import time
from dataclasses import dataclass, field

LAUNCHER_CANDIDATES = (
    "/usr/libexec/at-spi-bus-launcher",
    "/usr/lib/at-spi2-core/at-spi-bus-launcher",
    "/usr/lib/at-spi2/at-spi-bus-launcher",
)

POLL_SECONDS = 0.1
# The exit status that asks the caller for a new session: the virtual display does not answer,
# as when another X server started on the same display number at the same moment.
EXIT_NO_DISPLAY = 75
# How long an action gets to show its effect before the walk calls it ineffective and goes on
# the way a keyboard user would.
ACTION_EFFECT_SECONDS = 3.0

# The sample installation: QM1's store comes from the list file and is ready for migration;
# QM2 has none until it is marked as not using SSL.
READY_QMGR = "QM1"
UNUSED_QMGR = "QM2"
CHECKER_BANNER = "Corvane Tessel - kvxchain"
CHECKER_GROUP = "tesseladm"
SPACE_KEYSYM = 0x20

# The texts the checks look for, per language. Accessible names drop the mnemonic '&'; the
# comparison drops it too, along with case and runs of white space.
TEXTS = {
    "en": {
        "locale": "en_US.UTF-8",
        "title": "Prepare SSL Certificate Stores for Migration Wizard",
        "welcome": "Welcome to the Check Corvane Tessel Certificate Stores Wizard",
        "complete": "Completing the Check Corvane Tessel Certificate Stores Wizard",
        "back": "< &Back",
        "next": "&Next >",
        "finish": "&Finish",
        "cancel": "Cancel",
        "more": "&More Information...",
        "help_missing": "Help Topic not found",
        "help_back": "Back",
        "help_forward": "Forward",
        "help_home": "Home",
        "help_close": "Close",
        "intro_header": "Introduction",
        "intro_subheader": "This page introduces the task to be performed by this wizard",
        "qmgr_header": "Identify Queue Manager Certificate Stores",
        "qmgr_list": "Queue managers and their certificate stores",
        "qmgr_column": "Queue Manager",
        "store_column": "Certificate store",
        "locate": "Locate Store...",
        "not_used": "Queue manager does not use SSL",
        "not_used_cell": "[Not used]",
        "client_header": "Identify Corvane Tessel Client Certificate Stores",
        "client_list": "Client certificate stores",
        "add": "&Add...",
        "remove": "&Remove",
        "check_header": "Check Certificate Stores",
        "check_list": "Certificate stores and their status",
        "status_column": "Status",
        "used_by_column": "Used By",
        "details": "&Details...",
        "retest": "&Retest",
        "ready": "Ready for migration",
        "not_authorized": "Not authorized",
        "details_title": "File Details",
        "details_file": "Details for file:",
        "details_output": "Output of the check",
        "ok": "OK",
    },
    "de": {
        "locale": "de_DE.UTF-8",
        "title": "Assistent zur Vorbereitung der SSL-Zertifikatsspeicher für die Migration",
        "welcome": "Willkommen beim Assistenten zum Prüfen der Corvane Tessel-Zertifikatsspeicher",
        "complete":
            "Fertigstellen des Assistenten zum Prüfen der Corvane Tessel-Zertifikatsspeicher",
        "back": "< &Zurück",
        "next": "&Weiter >",
        "finish": "Ab&schließen",
        "cancel": "Abbrechen",
        "more": "Weitere &Informationen...",
        "help_missing": "Hilfethema nicht gefunden",
        "help_back": "Zurück",
        "help_forward": "Vorwärts",
        "help_home": "Startseite",
        "help_close": "Schließen",
        "intro_header": "Einführung",
        "intro_subheader": "Auf dieser Seite wird die Aufgabe dieses Assistenten vorgestellt",
        "qmgr_header": "Zertifikatsspeicher der Warteschlangenmanager angeben",
        "qmgr_list": "Warteschlangenmanager und ihre Zertifikatsspeicher",
        "qmgr_column": "Warteschlangenmanager",
        "store_column": "Zertifikatsspeicher",
        "locate": "Speicher suchen...",
        "not_used": "Warteschlangenmanager verwendet kein SSL",
        "not_used_cell": "[Nicht verwendet]",
        "client_header": "Zertifikatsspeicher der Corvane Tessel-Clients angeben",
        "client_list": "Zertifikatsspeicher der Clients",
        "add": "&Hinzufügen...",
        "remove": "&Entfernen",
        "check_header": "Zertifikatsspeicher prüfen",
        "check_list": "Zertifikatsspeicher und ihr Status",
        "status_column": "Status",
        "used_by_column": "Verwendet von",
        "details": "&Details...",
        "retest": "&Erneut prüfen",
        "ready": "Bereit zur Migration",
        "not_authorized": "Nicht berechtigt",
        "details_title": "Dateidetails",
        "details_file": "Details zur Datei:",
        "details_output": "Ausgabe der Prüfung",
        "ok": "OK",
    },
}
# The title each page shows; exactly one of them is shown at a time.
PAGE_TITLES = ("welcome", "intro_header", "qmgr_header", "client_header", "check_header",
               "complete")

CANCEL_LOG_LINE = "Cancel button pressed, ending wizard"
COMPLETE_LOG_LINE = "**** Active page set to CPageComplete"

# Roles whose objects a screen reader announces by name: without one the user hears only the
# role ("button", "list").
NAMED_ROLES = {
    "push button", "toggle button", "check box", "radio button", "combo box", "list", "list box",
    "list item", "tree", "tree table", "tree item", "table", "text", "entry", "password text",
    "spin button", "slider", "page tab", "menu item", "link",
}
# Lists in report style; their rows and columns are read through the table interface.
TABLE_ROLES = {"tree", "tree table", "table", "list", "list box"}
# Their children: read as rows of the table, not one by one.
CELL_ROLES = {"table cell", "table column header", "table row header", "tree item", "list item"}
TEXT_ROLES = {"text", "entry"}
# Pictures: one that tells something needs a name; one that is decoration belongs in a filler.
PICTURE_ROLES = {"image", "icon"}
BUTTON_ROLES = {"push button", "toggle button", "check box", "radio button"}
PRESS_ACTIONS = {"press", "click", "toggle", "activate"}
# Containers a screen reader passes over in silence when they carry no name.
SILENT_CONTAINERS = {"filler", "panel", "layered pane", "scroll pane", "viewport", "unknown"}
# States not worth reading out in the transcript (every shown, enabled control has them).
QUIET_STATES = {"enabled", "sensitive", "showing", "visible", "focusable", "read only",
                "resizable", "opaque", "selectable", "single line", "multi line",
                "horizontal", "vertical", "transient", "manages descendants"}


class CheckFailed(Exception):
    pass


class DisplayLost(CheckFailed):
    pass


def normalise(text):
    """Compares texts as a listener hears them: no mnemonic '&', case or spacing."""
    text = (text or "").replace("&&", "\0").replace("&", "").replace("\0", "&")
    text = text.replace("\u2026", "...")
    return " ".join(text.split()).casefold()


def one_line(text):
    return text.replace("\r", "").replace("\n", " \u23ce ")


def say(line=""):
    print(line, flush=True)


def checker_serves_this_user():
    """Whether kvxchain admits whoever runs the walk (and so the wizard): root or a member of
    its group."""
    if os.geteuid() == 0:
        return True
    try:
        group = grp.getgrnam(CHECKER_GROUP)
    except KeyError:
        return False
    user = pwd.getpwuid(os.geteuid()).pw_name
    return group.gr_gid in os.getgroups() or user in group.gr_mem


# --- processes --------------------------------------------------------------------------------

def end_process(proc, name, grace=5.0):
    """Ends a process this program started: TERM (the wizard treats it as Cancel), then KILL."""
    if proc is None or proc.poll() is not None:
        return
    proc.send_signal(signal.SIGTERM)
    try:
        proc.wait(timeout=grace)
    except subprocess.TimeoutExpired:
        say(f"  {name} (pid {proc.pid}) ignored SIGTERM; killing it")
        proc.kill()
        proc.wait()


def display_answers():
    """Whether the X server of DISPLAY accepts this session's cookie, tried as the wizard's own
    connection would: the abstract socket, then the socket file."""
    display = os.environ.get("DISPLAY", "")
    number = display.rpartition(":")[2].split(".")[0]
    if not number.isdigit():
        return False
    cookie = b""
    listing = subprocess.run(["xauth", "list", display], capture_output=True, text=True,
                             check=False).stdout
    for line in listing.splitlines():
        fields = line.split()
        if len(fields) == 3 and fields[1] == "MIT-MAGIC-COOKIE-1":
            cookie = bytes.fromhex(fields[2])
            break
    method = b"MIT-MAGIC-COOKIE-1" if cookie else b""

    def pad(data):
        return data + b"\0" * (-len(data) % 4)

    setup = struct.pack("<BxHHHHxx", ord("l"), 11, 0, len(method), len(cookie)) \
        + pad(method) + pad(cookie)
    path = f"/tmp/.X11-unix/X{number}"
    for address in ("\0" + path, path):
        try:
            with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as connection:
                connection.settimeout(5)
                connection.connect(address)
                connection.sendall(setup)
                reply = connection.recv(8)
        except OSError:
            continue
        return bool(reply) and reply[0] == 1  # 1: connection accepted
    return False


def session_bus_has(name):
    from gi.repository import Gio, GLib
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    reply = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                          "NameHasOwner", GLib.Variant("(s)", (name,)), GLib.VariantType("(b)"),
                          Gio.DBusCallFlags.NONE, 2000, None)
    return reply.unpack()[0]


def wait_for(what, probe, timeout):
    """Polls probe until it returns something true; fails with what it waited for."""
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            result = probe()
            if result:
                return result
        except CheckFailed:
            raise
        except Exception as error:  # the tree changes under the walk; try again
            last_error = error
        if time.monotonic() >= deadline:
            detail = f" (last error: {last_error})" if last_error else ""
            raise CheckFailed(f"timed out after {timeout:g} s waiting for {what}{detail}")
        time.sleep(POLL_SECONDS)


# --- the tree ---------------------------------------------------------------------------------

@dataclass
class Table:
    """A list as its table interface gives it: column headers and the cells' names by row."""
    columns: list
    rows: list
    selected: list = field(default_factory=list)

    def row_of(self, first_cell):
        wanted = normalise(first_cell)
        return next((i for i, row in enumerate(self.rows) if row and normalise(row[0]) == wanted),
                    None)


@dataclass
class Node:
    obj: object
    depth: int
    role: str
    name: str
    states: set
    actions: list
    text: str
    children: int
    path: str = ""
    # Showing, and so is everything above it. Qt reports the cells of a list on a hidden page
    # as showing when they lie inside the list's rectangle; what a reader can reach is what is
    # shown all the way up.
    shown: bool = False
    table: Table = None

    @property
    def showing(self):
        return self.shown

    @property
    def sensitive(self):
        return "sensitive" in self.states and "enabled" in self.states

    def describe(self):
        return f'{self.role} "{self.name}" at {self.path}'


def read_table(obj):
    try:
        table = obj.queryTable()
    except NotImplementedError:
        return None

    def name_at(row, column):
        cell = table.getAccessibleAt(row, column)
        return (cell.name or "") if cell is not None else ""

    # The description is the header's text. Qt finds the header object through the first row's
    # cell, so a list without rows has none (and warns).
    columns = []
    for column in range(table.nColumns):
        text = table.getColumnDescription(column) or ""
        if not text and table.nRows > 0:
            header = table.getColumnHeader(column)
            text = header.name if header is not None else ""
        columns.append(text)
    rows = [[name_at(row, column) for column in range(table.nColumns)]
            for row in range(table.nRows)]
    return Table(columns, rows, sorted(table.getSelectedRows() or []))


def node_of(pyatspi, obj, depth, path, parent_shown):
    states = {pyatspi.stateToString(s) for s in obj.getState().getStates()}
    actions = []
    try:
        action = obj.queryAction()
        actions = [action.getName(i) for i in range(action.nActions)]
    except NotImplementedError:
        pass
    text = ""
    try:
        text = obj.queryText().getText(0, -1) or ""
    except NotImplementedError:
        pass
    role = obj.getRoleName()
    node = Node(obj, depth, role, obj.name or "", states, actions, text, obj.childCount, path,
                parent_shown and "showing" in states)
    if role in TABLE_ROLES:
        node.table = read_table(obj)
    return node


def snapshot(pyatspi, root, limit=2000):
    """The subtree of root, depth first, read afresh from the application."""
    root.clearCache()
    nodes = []

    def visit(obj, depth, path, parent_shown):
        if len(nodes) >= limit:
            raise CheckFailed(f"more than {limit} accessible objects under {path}; a loop?")
        node = node_of(pyatspi, obj, depth, path, parent_shown)
        nodes.append(node)
        for index in range(node.children):
            child = obj.getChildAtIndex(index)
            if child is not None:
                visit(child, depth + 1, f"{path}/{index}", node.shown)

    visit(root, 0, "window", True)
    return nodes


def quoted_cells(cells):
    return " | ".join(f'"{one_line(cell)}"' for cell in cells)


def transcript(title, nodes):
    """What a screen reader announces: every showing object but the silent containers; a list
    as its columns and rows."""
    say(f"--- {title}")
    silent = 0
    announced = []  # depths of the announced ancestors of the next node
    for node in nodes:
        if not node.showing:
            continue
        while announced and announced[-1] >= node.depth:
            announced.pop()
        if node.role in SILENT_CONTAINERS and not node.name:
            silent += 1
            continue
        if node.role in CELL_ROLES and node_parent_is_table(nodes, node):
            continue  # read with its table's rows
        indent = "  " * (len(announced) + 1)
        announced.append(node.depth)
        states = sorted(node.states - QUIET_STATES)
        if node.role in TEXT_ROLES and "read only" in node.states:
            states.append("read only")  # quiet for labels, worth saying for a field
        if node.role in BUTTON_ROLES and not node.sensitive:
            states.append("unavailable")
        line = indent + node.role
        if node.name:
            line += f' "{one_line(node.name)}"'
        if node.text and normalise(node.text) != normalise(node.name):
            line += f' text="{one_line(node.text)}"'
        if states:
            line += f" [{', '.join(states)}]"
        if node.actions:
            line += f" actions: {', '.join(node.actions)}"
        say(line)
        if node.table is not None:
            say(f"{indent}  columns: {quoted_cells(node.table.columns)}")
            for index, row in enumerate(node.table.rows):
                mark = " [selected]" if index in node.table.selected else ""
                say(f"{indent}  row {index + 1}{mark}: {quoted_cells(row)}")
            if not node.table.rows:
                say(f"{indent}  (no rows)")
            cell_actions = sorted({a for n in nodes if n.path.startswith(node.path + "/")
                                   and n.role in CELL_ROLES for a in n.actions})
            if cell_actions:
                say(f"{indent}  (each cell: {', '.join(cell_actions)})")
    hidden = sum(1 for node in nodes if not node.showing)
    say(f"    ({silent} unnamed containers and pictures passed over, {hidden} objects not showing)")


def node_parent_is_table(nodes, node):
    parent_path = node.path.rpartition("/")[0]
    return any(n.path == parent_path and n.table is not None for n in nodes)


def audit(nodes):
    """Faults a screen reader user meets, and lesser findings worth a look."""
    faults, findings = [], []
    for node in nodes:
        where = node.describe()
        if node.role in NAMED_ROLES and not node.name.strip():
            faults.append(f"{node.role} without an accessible name at {node.path}")
        if node.showing and node.role in PICTURE_ROLES and not node.name.strip():
            findings.append(f"an unnamed {node.role} at {node.path}: a screen reader says "
                            '"image" and no more; name it, or expose decoration as a filler')
        if node.role == "label" and node.text.strip() and not node.name.strip():
            faults.append(f'label with text "{node.text}" but no accessible name at {node.path}')
        if "focusable" in node.states and not node.name.strip() and node.role not in CELL_ROLES:
            faults.append(f"focusable {node.role} without an accessible name at {node.path}")
        if node.role in BUTTON_ROLES and node.sensitive:
            if not PRESS_ACTIONS & {a.casefold() for a in node.actions}:
                faults.append(f"{where} is enabled but offers no press action "
                              f"(actions: {node.actions or 'none'})")
        if node.showing and node.role in SILENT_CONTAINERS and node.name and node.children == 0:
            findings.append(f'text "{node.name}" is exposed as a {node.role}, not as a label, '
                            f"at {node.path}: screen readers may pass over it")
        if node.showing and node.role == "frame" and node.depth > 0 and not node.name:
            findings.append(f"an unnamed frame inside the window at {node.path} (a drawn line?): "
                            "announced as a frame, where a separator is meant")
    return faults, findings


def find(nodes, role, text, showing=True):
    wanted = normalise(text)
    roles = role if isinstance(role, (set, frozenset, tuple)) else {role}
    return [n for n in nodes if n.role in roles and normalise(n.name) == wanted
            and (n.showing or not showing)]


def focused(nodes):
    return [n for n in nodes if n.showing and "focused" in n.states]


def do_action(node, wanted):
    """Runs the node's action of one of the names wanted; returns the action's name."""
    action = node.obj.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    index = next((i for i, n in enumerate(names) if n.casefold() in wanted), None)
    if index is None:
        raise CheckFailed(f"{node.describe()} offers none of the actions {sorted(wanted)} "
                          f"({names})")
    if not action.doAction(index):
        raise CheckFailed(f"{node.describe()} refused its {names[index]} action")
    return names[index]


# --- expectations -----------------------------------------------------------------------------

@dataclass
class Control:
    """A control a page must show: role, text, and whether it is enabled (True), shown but
    unavailable (False) or hidden (None); checked: None (either), True or False."""
    role: str
    text: str
    enabled: object = True
    checked: object = None


@dataclass
class ExpectedList:
    """A list a page must show: its name, columns and rows (None: any rows), the row selected
    (None: any)."""
    name: str
    columns: list
    rows: object = None
    selected: object = None


@dataclass
class ExpectedPage:
    name: str
    title: str
    controls: list
    lists: list = field(default_factory=list)
    texts: list = field(default_factory=list)  # further texts the page shows


def control_problems(nodes, control):
    shown = find(nodes, control.role, control.text)
    label = f'{control.role} "{normalise(control.text)}"'
    if control.enabled is None:
        if shown:
            return [f"{label} is shown but should not be"]
        if not find(nodes, control.role, control.text, showing=False):
            return [f"no {label}, not even a hidden one"]
        return []
    if len(shown) != 1:
        return [f"{len(shown)} shown objects {label}, expected 1"]
    node = shown[0]
    problems = []
    if node.sensitive != control.enabled:
        state = "enabled" if node.sensitive else "unavailable"
        problems.append(f'{label} is {state}, expected '
                        f'{"enabled" if control.enabled else "unavailable"}')
    if control.checked is not None and ("checked" in node.states) != control.checked:
        problems.append(f'{label} is {"" if "checked" in node.states else "not "}checked, '
                        f'expected {"" if control.checked else "not "}checked')
    return problems


def list_problems(nodes, expected):
    """What differs from the list expected. A list that exists but is not shown is no problem
    here (the page may still be right); the caller reports it as a fault."""
    matches = [n for n in find(nodes, TABLE_ROLES, expected.name, showing=False)
               if n.table is not None]
    label = f'list "{normalise(expected.name)}"'
    if len(matches) != 1:
        return [f"{len(matches)} {label} with a table interface, expected 1"]
    table = matches[0].table
    problems = []
    if [normalise(c) for c in table.columns] != [normalise(c) for c in expected.columns]:
        problems.append(f"{label} has the columns {table.columns}, expected {expected.columns}")
    if expected.rows is not None and \
            [[normalise(c) for c in r] for r in table.rows] != \
            [[normalise(c) for c in r] for r in expected.rows]:
        problems.append(f"{label} has the rows {table.rows}, expected {expected.rows}")
    if expected.selected is not None and table.selected != [expected.selected]:
        problems.append(f"{label} has the rows {table.selected} selected, "
                        f"expected [{expected.selected}]")
    return problems


def page_problems(nodes, expected, texts):
    problems = []
    for key in PAGE_TITLES:
        wanted = key == expected.title
        if bool([n for n in nodes if n.showing and normalise(n.name) == normalise(texts[key])
                 and n.role == "label"]) != wanted:
            problems.append(f'the title "{texts[key]}" is {"not " if wanted else ""}shown')
    for text in expected.texts:
        if not [n for n in nodes if n.showing and normalise(n.name) == normalise(text)]:
            problems.append(f'"{text}" is not exposed')
    for control in expected.controls:
        problems += control_problems(nodes, control)
    for wanted in expected.lists:
        problems += list_problems(nodes, wanted)
    return problems


# --- the walk ---------------------------------------------------------------------------------

class Walk:
    def __init__(self, args):
        self.args = args
        self.texts = TEXTS[args.lang]
        self.timeout = args.timeout
        self.launcher = None
        self.wizard = None
        self.pyatspi = None
        self.app = None
        self.sheet = None
        self.faults = []
        self.findings = []
        self.opener_log = os.path.join(args.work, "help-viewer.log")
        self.wizard_output = os.path.join(args.work, "kvxprepw.out")

    # Start-up ---------------------------------------------------------------------------------

    def start_bus(self):
        launcher = next((p for p in LAUNCHER_CANDIDATES if os.access(p, os.X_OK)), None)
        if not launcher:
            raise CheckFailed("at-spi-bus-launcher not found (package at-spi2-core)")
        with open(os.path.join(self.args.work, "at-spi.err"), "w") as errors:
            self.launcher = subprocess.Popen([launcher, "--launch-immediately"],
                                             stdout=subprocess.DEVNULL, stderr=errors)
        wait_for("the accessibility bus (org.a11y.Bus) on the session bus",
                 lambda: self.launcher.poll() is None and session_bus_has("org.a11y.Bus"),
                 self.timeout)

    def start_wizard(self):
        # A help viewer that only records what it was asked to show: nothing is opened on the
        # virtual display, and the check knows whether the wizard handed over a page.
        viewer_dir = os.path.join(self.args.work, "viewer")
        os.makedirs(viewer_dir, exist_ok=True)
        viewer = os.path.join(viewer_dir, "xdg-open")
        with open(viewer, "w") as script:
            script.write('#!/bin/sh\nprintf "%s\\n" "$*" >>"$KVX_A11Y_OPENER_LOG"\n')
        os.chmod(viewer, 0o755)

        locale = self.texts["locale"]
        env = dict(os.environ)
        # Nothing of the caller's desktop: its platform theme or browser would take the help
        # page past the stand-in viewer and change what the tree looks like.
        for variable in ("LANGUAGE", "LC_MESSAGES", "WAYLAND_DISPLAY", "QT_ACCESSIBILITY",
                         "QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE", "XDG_CURRENT_DESKTOP",
                         "XDG_SESSION_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "BROWSER"):
            env.pop(variable, None)
        env.update({
            "LANG": locale, "LC_ALL": locale,
            "QT_QPA_PLATFORM": "xcb",
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "KVX_REGISTRY": self.args.registry,
            "KVX_A11Y_OPENER_LOG": self.opener_log,
            "PATH": viewer_dir + os.pathsep + env.get("PATH", "/usr/bin:/bin"),
        })
        with open(self.wizard_output, "a") as output:
            self.wizard = subprocess.Popen([self.args.wizard], env=env, stdin=subprocess.DEVNULL,
                                           stdout=output, stderr=subprocess.STDOUT)
        say(f"started {self.args.wizard} (pid {self.wizard.pid}), LANG={locale}")

    def connect(self):
        import pyatspi
        from gi.repository import Atspi
        self.pyatspi = pyatspi
        desktop = pyatspi.Registry.getDesktop(0)

        def find_app():
            if self.wizard.poll() is not None:
                if not display_answers():
                    raise DisplayLost(f"the wizard ended early, and the display "
                                      f"{os.environ.get('DISPLAY')} no longer answers")
                raise CheckFailed(f"the wizard ended early with status {self.wizard.returncode}: "
                                  + self.wizard_log_tail())
            desktop.clearCache()
            for app in desktop:
                if app is not None and app.name == "kvxprepw" \
                        and app.get_process_id() == self.wizard.pid:
                    return app
            return None

        self.app = wait_for('the application "kvxprepw" on the accessibility bus', find_app,
                            self.timeout)
        # Read every property afresh: no event loop runs here to keep a cache current.
        self.app.setCacheMask(Atspi.Cache.NONE)
        say(f'found application "{self.app.name}" (toolkit {self.app.toolkitName} '
            f"{self.app.toolkitVersion})")
        self.sheet = wait_for(f'the window "{self.texts["title"]}"',
                              lambda: self.window(self.texts["title"]), self.timeout)
        say(f'found {self.sheet.getRoleName()} "{self.sheet.name}"')

    def windows(self):
        self.app.clearCache()
        return [self.app.getChildAtIndex(i) for i in range(self.app.childCount)]

    def window(self, title):
        for win in self.windows():
            if win is not None and normalise(win.name) == normalise(title) and \
                    win.getState().contains(self.pyatspi.STATE_SHOWING):
                return win
        return None

    def other_windows(self):
        return [w for w in self.windows() if w is not None and not w == self.sheet
                and w.getState().contains(self.pyatspi.STATE_SHOWING)]

    # Pages ------------------------------------------------------------------------------------

    def snap(self, root=None):
        return snapshot(self.pyatspi, root or self.sheet)

    def expect(self, expected, when="", root=None):
        """Waits until the page (or window) is shown as expected, then audits and prints it."""
        title = f"{expected.name} {when}".strip()
        state = {"nodes": [], "problems": ["not read yet"]}

        def probe():
            state["nodes"] = self.snap(root)
            state["problems"] = page_problems(state["nodes"], expected, self.texts)
            return not state["problems"]

        try:
            wait_for(title, probe, self.timeout)
        except CheckFailed as failure:
            if state["nodes"]:
                transcript(f"{title} (as last seen)", state["nodes"])
            raise CheckFailed(f"{failure}: " + "; ".join(state["problems"]))
        nodes = state["nodes"]
        transcript(title, nodes)
        self.audit(title, nodes)
        self.check_lists_shown(expected, title, nodes)
        self.check_focus(expected.name, title, nodes)
        return nodes

    def check_lists_shown(self, expected, title, nodes):
        """A page's list that is not shown cannot be reached: Tab passes it by, and a screen
        reader neither reads nor finds it."""
        for wanted in expected.lists:
            node = find(nodes, TABLE_ROLES, wanted.name, showing=False)[0]
            if not node.showing:
                self.fault(title, f'the list "{node.name}" is not shown ({node.role} at '
                                  f"{node.path} without the showing state): keyboard and "
                                  "screen reader users cannot reach its rows")

    def check_focus(self, page, title, nodes):
        """One shown object has the keyboard focus, and it is a control a reader can name."""
        if "active" not in nodes[0].states:
            # Without a window manager nothing gives the window back its activation when a
            # message box closes; Qt then reports no focus at all.
            say("    focus: none, the window is not active")
            return
        focus = focused(nodes)
        cell = None
        if len(focus) == 2 and focus[0].table is not None \
                and focus[1].path.startswith(focus[0].path + "/"):
            # A list that has the focus names its current cell focused too: the cell is where
            # the reader's cursor stands in it.
            focus, cell = focus[:1], focus[1]
        if len(focus) != 1:
            self.fault(title, f"{len(focus)} shown objects have the keyboard focus, expected one: "
                              + ", ".join(n.describe() for n in focus))
            return
        node = focus[0]
        say(f'    focus: {node.role} "{one_line(node.name)}" at {node.path}'
            + (f', on its cell "{one_line(cell.name)}"' if cell else ""))
        if not node.name.strip() or "focusable" not in node.states:
            self.finding(f"on the {page} the keyboard focus is on {node.role} "
                         f'"{node.name}" at {node.path}, which takes no focus of its own'
                         + (" and has no name: a screen reader announces nothing"
                            if not node.name.strip() else ""))

    def audit(self, title, nodes):
        faults, findings = audit(nodes)
        for fault in faults:
            self.fault(title, fault)
        for finding in findings:
            self.finding(finding)

    def finding(self, message):
        if message not in self.findings:
            self.findings.append(message)
            say(f"    FINDING: {message}")

    def fault(self, where, message):
        # Once each: the same fault seen again on the same page in another state is one fault.
        if not any(entry.endswith(f": {message}") for entry in self.faults):
            self.faults.append(f"{where}: {message}")
            say(f"    FAULT: {message}")

    def press(self, nodes, role, text):
        matches = find(nodes, role, text)
        if len(matches) != 1:
            raise CheckFailed(f'{len(matches)} shown {role}s named "{normalise(text)}", expected 1')
        node = matches[0]
        name = do_action(node, PRESS_ACTIONS)
        say(f'>>> pressed {role} "{node.name}" through its "{name}" action')
        return node

    def table_of(self, nodes, name):
        return find(nodes, TABLE_ROLES, name, showing=False)[0]

    # More Information -------------------------------------------------------------------------

    def viewer_requests(self):
        try:
            with open(self.opener_log) as log:
                return [line.strip() for line in log if line.strip()]
        except FileNotFoundError:
            return []

    def help_page(self, topic):
        """The title and first heading of the installed help page the wizard shows for a topic."""
        locale = self.texts["locale"].split(".")[0]
        path = os.path.join(os.path.dirname(self.args.wizard), "doc", locale, topic)
        with open(path, encoding="utf-8") as page:
            html = page.read()

        def element(tag):
            found = re.search(f"<{tag}>(.*?)</{tag}>", html, re.S)
            return " ".join(found.group(1).split()) if found else ""

        return element("title"), element("h1")

    def check_help(self, page, nodes, topic):
        """More Information shows the page's own help page in the wizard's help window, whose
        text a reader reaches by its name and which begins with the page's heading; Close ends
        it. A page that is not installed gives a message box instead. Nothing goes to the
        desktop's viewer. Either way the page is back as it was."""
        t = self.texts
        asked_before = len(self.viewer_requests())
        self.press(nodes, "push button", t["more"])

        def outcome():
            windows = self.other_windows()
            if windows:
                return windows
            if self.viewer_requests()[asked_before:]:
                raise CheckFailed("the help page went to the desktop's viewer, not to the "
                                  "wizard's help window")
            return None

        found = wait_for("a help window or a message box after More Information", outcome,
                         self.timeout)
        if len(found) != 1:
            raise CheckFailed(f"{len(found)} windows opened after More Information, expected 1")
        window = found[0]
        title, heading = self.help_page(topic)
        if normalise(window.name) == normalise(title):
            self.check_help_window(page, window, title, heading)
            return
        box_nodes = self.snap(window)
        transcript("message box after More Information", box_nodes)
        self.audit("message box", box_nodes)
        if normalise(window.name) != normalise(t["help_missing"]):
            self.fault("message box", f'titled "{window.name}", expected the help page "{title}" '
                                      f'or "{t["help_missing"]}"')
        if not [n for n in box_nodes if n.role == "label" and n.showing and n.name]:
            self.fault("message box", "no label carries its message")
        buttons = [n for n in box_nodes if n.role == "push button" and n.showing and n.sensitive]
        if len(buttons) != 1:
            raise CheckFailed(f"the message box shows {len(buttons)} enabled buttons, expected 1")
        self.press(box_nodes, "push button", buttons[0].name)
        wait_for("the message box to close", lambda: not self.other_windows(), self.timeout)
        say("    the message box closed")
        self.reactivate()

    def check_help_window(self, page, window, title, heading):
        t = self.texts
        where = f"{page} help window"
        nodes = self.snap(window)
        transcript(f'help window "{title}"', nodes)
        self.audit(where, nodes)
        # Qt exposes the read-only text as a label; whichever role, it must hold the page's text.
        texts = [n for n in nodes if n.showing and n.text.strip() and n.role in TEXT_ROLES | {
            "label", "document text", "document frame"}]
        if not texts:
            raise CheckFailed(f"{where}: no text a reader can reach")
        text = max(texts, key=lambda n: len(n.text))
        if "focused" not in text.states:
            self.fault(where, "the text does not have the keyboard focus when the window opens")
        if normalise(text.name) != normalise(title):
            self.fault(where, f'its text is named "{text.name}", expected "{title}"')
        first = " ".join(text.text.split())
        if not first.startswith(heading):
            self.fault(where, f'its text begins "{first[:60]}", expected the heading "{heading}"')
        else:
            say(f'    the help window "{window.name}" reads its heading: "{heading}"')
        for button in (t["help_back"], t["help_forward"], t["help_home"]):
            if not find(nodes, "push button", button):
                self.fault(where, f'no button "{button}"')
        self.press(nodes, "push button", t["help_close"])
        wait_for("the help window to close", lambda: not self.other_windows(), self.timeout)
        say("    the help window closed")
        self.reactivate()

    def reactivate(self):
        """Makes the wizard's window active again. Without a window manager nothing gives it
        back its activation when a window of its own closes; then it has no keyboard focus at
        all. A click on the page's title does what the window manager would."""
        if self.sheet.getState().contains(self.pyatspi.STATE_ACTIVE):
            return
        titles = [n for n in self.snap() if n.showing and n.role == "label"
                  and any(normalise(n.name) == normalise(self.texts[k]) for k in PAGE_TITLES)]
        if not titles:
            return
        box = titles[0].obj.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
        self.pyatspi.Registry.generateMouseEvent(box.x + min(box.width // 2, 20),
                                                 box.y + box.height // 2, "b1c")
        try:
            wait_for("the window to be active again",
                     lambda: self.sheet.getState().contains(self.pyatspi.STATE_ACTIVE),
                     min(self.timeout, ACTION_EFFECT_SECONDS))
            say("    the window is active again (a click on its title, as no window manager "
                "runs here)")
        except CheckFailed:
            say("    the window stays inactive")

    # The pages --------------------------------------------------------------------------------

    def sheet_buttons(self, back, next_, finish=None, cancel=True):
        t = self.texts
        return [Control("push button", t["back"], back), Control("push button", t["next"], next_),
                Control("push button", t["finish"], finish),
                Control("push button", t["cancel"], cancel)]

    def welcome(self):
        return ExpectedPage("welcome page", "welcome", self.sheet_buttons(False, True))

    def intro(self):
        t = self.texts
        return ExpectedPage("introduction page", "intro_header",
                        [Control("push button", t["more"])] + self.sheet_buttons(True, True),
                        texts=[t["intro_subheader"]])

    def qmgr(self, store_of_qm2="", selected=None, marked=False):
        """The queue manager page: QM1 with its store from the list file, QM2 with none or
        marked as not using SSL; the check box and Locate follow the row selected."""
        t = self.texts
        rows = [[READY_QMGR, self.args.store],
                [UNUSED_QMGR, t["not_used_cell"] if marked else store_of_qm2]]
        selected_row = None if selected is None else [r[0] for r in rows].index(selected)
        selected_unused = selected == UNUSED_QMGR and marked
        controls = [
            Control("push button", t["locate"], selected is not None and not selected_unused),
            Control("check box", t["not_used"], selected is not None,
                    checked=selected_unused if selected is not None else None),
            Control("push button", t["more"]),
        ] + self.sheet_buttons(True, marked)
        return ExpectedPage("queue manager page", "qmgr_header", controls,
                        [ExpectedList(t["qmgr_list"], [t["qmgr_column"], t["store_column"]], rows,
                                  selected_row)])

    def client(self):
        t = self.texts
        controls = [Control("push button", t["add"]), Control("push button", t["remove"], False),
                    Control("push button", t["more"])] + self.sheet_buttons(True, True)
        return ExpectedPage("client page", "client_header", controls,
                        [ExpectedList(t["client_list"], [t["store_column"]], [])])

    def check(self, status, selected=None):
        t = self.texts
        ready = normalise(status) == normalise(t["ready"])
        controls = [Control("push button", t["details"], selected is not None),
                    Control("push button", t["retest"]), Control("push button", t["more"])] \
            + self.sheet_buttons(True, ready)
        return ExpectedPage("check page", "check_header", controls,
                        [ExpectedList(t["check_list"],
                                  [t["status_column"], t["store_column"], t["used_by_column"]],
                                  [[status, self.args.store, READY_QMGR]], selected)])

    def complete(self):
        return ExpectedPage("completion page", "complete", self.sheet_buttons(True, None, True))

    # Steps ------------------------------------------------------------------------------------

    def select_row(self, nodes, list_name, first_cell):
        """Selects a row through the list's table interface, as a reader's table commands do."""
        node = self.table_of(nodes, list_name)
        row = node.table.row_of(first_cell)
        if row is None:
            raise CheckFailed(f'no row "{first_cell}" in the list "{node.name}"')
        say(f'>>> selecting row {row + 1} ("{first_cell}") of the list "{node.name}" through '
            "its table interface")
        if not node.obj.queryTable().addRowSelection(row):
            raise CheckFailed(f'the list "{node.name}" refused to select row {row + 1}')

    def select_row_by_cell(self, nodes, list_name, first_cell):
        """Selects a row through the action its first cell offers."""
        node = self.table_of(nodes, list_name)
        row = node.table.row_of(first_cell)
        if row is None:
            raise CheckFailed(f'no row "{first_cell}" in the list "{node.name}"')
        cell = node.obj.queryTable().getAccessibleAt(row, 0)
        cell_node = node_of(self.pyatspi, cell, node.depth + 1, f"{node.path}/cell", True)
        name = do_action(cell_node, PRESS_ACTIONS)
        say(f'>>> selected row {row + 1} ("{first_cell}") of the list "{node.name}" through '
            f'its cell\'s "{name}" action')

    def mark_not_used(self, nodes):
        """Marks the selected queue manager as not using SSL through the check box's action; an
        action the page does not act on is a fault, and the box is then pressed with the space
        key as a keyboard user would, so that the walk goes on."""
        t = self.texts
        box = find(nodes, "check box", t["not_used"])[0]
        action = do_action(box, PRESS_ACTIONS)
        say(f'>>> pressed check box "{box.name}" through its "{action}" action')
        marked = self.qmgr(selected=UNUSED_QMGR, marked=True)
        try:
            wait_for("the queue manager marked as not using SSL",
                     lambda: not page_problems(self.snap(), marked, self.texts),
                     min(self.timeout, ACTION_EFFECT_SECONDS))
            return
        except CheckFailed:
            pass
        nodes = self.snap()
        box = find(nodes, "check box", t["not_used"])[0]
        cell = self.table_of(nodes, t["qmgr_list"]).table.rows[1][1]
        next_ = find(nodes, "push button", t["next"])
        self.fault("queue manager page",
                   f'after its "{action}" action the check box "{box.name}" is '
                   f'{"" if "checked" in box.states else "not "}checked, but {UNUSED_QMGR}\'s '
                   f'store cell stays "{cell}" and Next stays '
                   f'{"enabled" if next_ and next_[0].sensitive else "unavailable"}: the page '
                   "does not act on the action, and whoever uses it hears a change that did "
                   "not happen")
        self.reactivate()
        do_action(box, {"setfocus"})
        wait_for(f'the keyboard focus on the check box "{box.name}"',
                 lambda: "focused" in self.snap(box.obj)[0].states, self.timeout)
        say(f'>>> pressing the space key on the check box "{box.name}"')
        self.pyatspi.Registry.generateKeyboardEvent(SPACE_KEYSYM, None, self.pyatspi.KEY_SYM)

    def file_details(self, nodes):
        """Details opens the File Details dialog on the selected store; its file name and the
        checker's output are read-only texts with names; OK closes it."""
        t = self.texts
        self.press(nodes, "push button", t["details"])
        dialog = wait_for(f'the dialog "{t["details_title"]}"',
                          lambda: self.window(t["details_title"]), self.timeout)
        expected = ExpectedPage("File Details dialog", None, [Control("push button", t["ok"])])
        state = {}

        def probe():
            state["nodes"] = self.snap(dialog)
            state["problems"] = [p for p in (control_problems(state["nodes"], c)
                                             for c in expected.controls) for p in p]
            for key in ("details_file", "details_output"):
                if not find(state["nodes"], TEXT_ROLES, t[key]):
                    state["problems"].append(f'no shown text field named "{t[key]}"')
            return not state["problems"]

        try:
            wait_for("the File Details dialog's controls", probe, self.timeout)
        except CheckFailed as failure:
            if state.get("nodes"):
                transcript("File Details dialog (as last seen)", state["nodes"])
            raise CheckFailed(f"{failure}: " + "; ".join(state["problems"]))
        nodes = state["nodes"]
        transcript("File Details dialog", nodes)
        self.audit("File Details dialog", nodes)
        self.check_focus("File Details dialog", "File Details dialog", nodes)
        if nodes[0].role != "dialog":
            self.fault("File Details dialog", f'exposed as a {nodes[0].role}, not as a dialog')
        file_field = find(nodes, TEXT_ROLES, t["details_file"])[0]
        output = find(nodes, TEXT_ROLES, t["details_output"])[0]
        for node in (file_field, output):
            if "editable" in node.states and "read only" not in node.states:
                self.fault("File Details dialog", f"{node.describe()} is editable; it only shows")
        if file_field.text != self.args.store:
            self.fault("File Details dialog", f'the file name reads "{file_field.text}", '
                                              f'expected "{self.args.store}"')
        if not output.text.startswith(CHECKER_BANNER):
            self.fault("File Details dialog", f'the output begins "{output.text[:60]}", expected '
                                              f"the checker's output, \"{CHECKER_BANNER}...\"")
        else:
            say(f"    the output holds the checker's {len(output.text.splitlines())} lines")
        self.press(nodes, "push button", t["ok"])
        wait_for("the File Details dialog to close",
                 lambda: not self.window(t["details_title"]), self.timeout)
        say("    the File Details dialog closed")
        self.reactivate()

    # The run ----------------------------------------------------------------------------------

    def wizard_log_tail(self, lines=15):
        try:
            with open(self.wizard_output, errors="replace") as output:
                tail = output.read().splitlines()[-lines:]
        except OSError:
            return "(no output)"
        return "output:\n    " + "\n    ".join(tail) if tail else "(no output)"

    def check_exit(self, how, last_line):
        try:
            status = self.wizard.wait(timeout=self.timeout)
        except subprocess.TimeoutExpired:
            raise CheckFailed(f"the wizard did not end within {self.timeout:g} s of {how}")
        say(f"    the wizard ended with status {status}")
        if status != 0:
            raise CheckFailed(f"the wizard ended with status {status} after {how}, expected 0; "
                              + self.wizard_log_tail())
        try:
            with open(self.args.log, "rb") as log:
                lines = [line.strip() for line in
                         log.read().decode("utf-8", "replace").replace("\r", "\n").split("\n")]
        except OSError as error:
            raise CheckFailed(f"the wizard's log {self.args.log} cannot be read: {error}")
        lines = [line for line in lines if line]
        last = lines[-1] if lines else "(empty log)"
        say(f"    the log's last line: {last}")
        if not last.endswith(last_line):
            raise CheckFailed(f'the log ends with "{last}" after {how}, expected "{last_line}"')

    def open_wizard(self):
        started = time.monotonic()
        self.start_wizard()
        self.connect()
        say(f"    wizard on the accessibility bus after {time.monotonic() - started:.1f} s")

    def walk_to_finish(self):
        t = self.texts
        welcome = self.expect(self.welcome())
        self.press(welcome, "push button", t["next"])
        intro = self.expect(self.intro())
        self.check_help("introduction page", intro, "mi10270_.htm")
        intro = self.expect(self.intro(), "after More Information")
        self.press(intro, "push button", t["back"])
        welcome = self.expect(self.welcome(), "after Back")
        self.press(welcome, "push button", t["next"])
        intro = self.expect(self.intro(), "again")
        self.press(intro, "push button", t["next"])

        qmgr = self.expect(self.qmgr())
        self.check_help("queue manager page", qmgr, "mi10300_.htm")
        qmgr = self.expect(self.qmgr(), "after More Information")
        self.select_row(qmgr, t["qmgr_list"], UNUSED_QMGR)
        qmgr = self.expect(self.qmgr(selected=UNUSED_QMGR), f"with {UNUSED_QMGR} selected")
        self.mark_not_used(qmgr)
        qmgr = self.expect(self.qmgr(selected=UNUSED_QMGR, marked=True),
                           f"with {UNUSED_QMGR} marked as not using SSL")
        self.select_row(qmgr, t["qmgr_list"], READY_QMGR)
        qmgr = self.expect(self.qmgr(selected=READY_QMGR, marked=True),
                           f"with {READY_QMGR} selected")
        self.press(qmgr, "push button", t["next"])

        client = self.expect(self.client())
        self.check_help("client page", client, "mi10300_.htm")
        client = self.expect(self.client(), "after More Information")
        self.press(client, "push button", t["next"])

        status = t["ready"] if checker_serves_this_user() else t["not_authorized"]
        check = self.expect(self.check(status), "after the check")
        if status != t["ready"]:
            say(f'    NOTE: the checker serves only root and the group {CHECKER_GROUP}; as '
                f'{pwd.getpwuid(os.geteuid()).pw_name} the store is "{status}" and Next stays '
                "unavailable. The walk ends here with Cancel; run it as root or as a member of "
                f"{CHECKER_GROUP} to walk to the completion page.")
            self.press(check, "push button", t["cancel"])
            self.check_exit("Cancel", CANCEL_LOG_LINE)
            return
        self.check_help("check page", check, "mi10320_.htm")
        check = self.expect(self.check(status), "after More Information")
        self.select_row_by_cell(check, t["check_list"], status)
        check = self.expect(self.check(status, selected=0), "with the store selected")
        self.file_details(check)
        check = self.expect(self.check(status, selected=0), "after File Details")
        self.press(check, "push button", t["next"])

        complete = self.expect(self.complete())
        self.press(complete, "push button", t["finish"])
        self.check_exit("Finish", COMPLETE_LOG_LINE)

    def walk_to_cancel(self):
        t = self.texts
        welcome = self.expect(self.welcome())
        self.press(welcome, "push button", t["next"])
        intro = self.expect(self.intro())
        self.press(intro, "push button", t["cancel"])
        self.check_exit("Cancel", CANCEL_LOG_LINE)

    def run(self):
        if not display_answers():
            raise DisplayLost(f"the virtual display {os.environ.get('DISPLAY')} does not "
                              "accept this session's connection")
        self.start_bus()
        for scenario in self.args.scenario:
            started = time.monotonic()
            say(f"=== scenario: {scenario}")
            self.open_wizard()
            {"finish": self.walk_to_finish, "cancel": self.walk_to_cancel}[scenario]()
            say(f"    the {scenario} walk took {time.monotonic() - started:.1f} s")

    def close(self):
        end_process(self.wizard, "the wizard")
        end_process(self.launcher, "at-spi-bus-launcher")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--wizard", required=True, help="the kvxprepw program")
    parser.add_argument("--registry", required=True, help="the sample installation's registry")
    parser.add_argument("--log", required=True, help="the wizard's log file it writes")
    parser.add_argument("--store", required=True,
                        help=f"the store file the list file gives {READY_QMGR}")
    parser.add_argument("--work", required=True, help="a directory for this walk's files")
    parser.add_argument("--lang", choices=sorted(TEXTS), default="en")
    parser.add_argument("--scenario", action="append", choices=("finish", "cancel"),
                        help="what to walk, in the order given (default: finish)")
    parser.add_argument("--timeout", type=float, default=20.0,
                        help="seconds to wait for each change (default 20)")
    parser.add_argument("--strict", action="store_true",
                        help="treat findings (text in a non-text role, unnamed frames) as faults")
    args = parser.parse_args()
    args.scenario = args.scenario or ["finish"]
    for variable in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS"):
        if not os.environ.get(variable):
            say(f"a11y_walk: {variable} is not set; run it through scripts/check-accessibility.sh")
            return 2
    if not shutil.which(args.wizard) and not os.access(args.wizard, os.X_OK):
        say(f"a11y_walk: {args.wizard} is no program")
        return 2

    walk = Walk(args)
    try:
        walk.run()
    except DisplayLost as lost:
        say(f"a11y_walk: {lost}; another X server may have taken its number")
        return EXIT_NO_DISPLAY
    except CheckFailed as failure:
        walk.faults.append(str(failure))
        say(f"FAILED: {failure}")
    finally:
        walk.close()
    if args.strict:
        walk.faults.extend(walk.findings)
    if walk.faults:
        say(f"{len(walk.faults)} accessibility fault(s) [{args.lang}]:")
        for fault in walk.faults:
            say(f"  - {fault}")
        if walk.findings and not args.strict:
            say(f"and {len(walk.findings)} finding(s) to look at:")
            for finding in walk.findings:
                say(f"  - {finding}")
        return 1
    say(f"all accessibility checks passed [{args.lang}]")
    if walk.findings:
        say(f"{len(walk.findings)} finding(s) to look at (they fail the check with --strict):")
        for finding in walk.findings:
            say(f"  - {finding}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
