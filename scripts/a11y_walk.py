#!/usr/bin/python3
"""Walks the running wizard's accessibility tree over AT-SPI, as a screen reader sees it.

Run inside a virtual X server and a private session bus (scripts/check-accessibility.sh does
that). This program starts the AT-SPI bus and the wizard itself, then:

  - checks every control of the wizard's windows: buttons, check boxes, labels with text,
    lists, trees and text fields carry an accessible name; every enabled button offers a
    press action; nothing focusable is left unnamed; one control has the keyboard focus;
  - checks the welcome page's buttons and their enabled states, presses Next through the
    action interface, checks the introduction page, presses its More Information button
    (the desktop's viewer, here a stand-in that records the request, is asked for the page,
    or a "help topic not found" box appears and is answered through AT-SPI), presses Back,
    checks the welcome page again and presses Cancel;
  - checks that the program then ends with status 0 and that its log ends with the Cancel line.

Lesser matters are reported as findings: unnamed pictures, text carried by a role that is not
text, the focus on an object that takes none of its own, a drawn line exposed as a frame. With
--strict they fail the check too.

For every page it prints what a screen reader announces: role, name and states of each
showing object. Exit status 0 when every check passes, 1 with the reasons otherwise, 75 when
the virtual display does not answer (the caller makes a new session). Everything it starts is
ended before it returns.
"""

import argparse
import os
import shutil
import signal
import socket
import struct
import subprocess
import sys
import time
from dataclasses import dataclass

LAUNCHER_CANDIDATES = (
    "/usr/libexec/at-spi-bus-launcher",
    "/usr/lib/at-spi2-core/at-spi-bus-launcher",
    "/usr/lib/at-spi2/at-spi-bus-launcher",
)

POLL_SECONDS = 0.1
# The exit status that asks the caller for a new session: the virtual display does not answer,
# as when another X server started on the same display number at the same moment.
EXIT_NO_DISPLAY = 75

# The texts the checks look for, per language. Accessible names drop the mnemonic '&'; the
# comparison drops it too, along with case and runs of white space.
TEXTS = {
    "en": {
        "locale": "en_US.UTF-8",
        "title": "Prepare SSL Certificate Stores for Migration Wizard",
        "welcome": "Welcome to the Check Corvane Tessel Certificate Stores Wizard",
        "back": "< &Back",
        "next": "&Next >",
        "finish": "&Finish",
        "cancel": "Cancel",
        "intro_header": "Introduction",
        "intro_subheader": "This page introduces the task to be performed by this wizard",
        "more": "&More Information...",
        "help_missing": "Help Topic not found",
    },
    "de": {
        "locale": "de_DE.UTF-8",
        "title": "Assistent zur Vorbereitung der SSL-Zertifikatsspeicher für die Migration",
        "welcome": "Willkommen beim Assistenten zum Prüfen der Corvane Tessel-Zertifikatsspeicher",
        "back": "< &Zurück",
        "next": "&Weiter >",
        "finish": "Abschließen",
        "cancel": "Abbrechen",
        "intro_header": "Einführung",
        "intro_subheader": "Auf dieser Seite wird die Aufgabe dieses Assistenten vorgestellt",
        "more": "Weitere &Informationen...",
        "help_missing": "Hilfethema nicht gefunden",
    },
}

CANCEL_LOG_LINE = "Cancel button pressed, ending wizard"

# Roles whose objects a screen reader announces by name: without one the user hears only the
# role ("button", "list").
NAMED_ROLES = {
    "push button", "toggle button", "check box", "radio button", "combo box", "list", "list box",
    "list item", "tree", "tree table", "tree item", "table", "text", "entry", "password text",
    "spin button", "slider", "page tab", "menu item", "link",
}
# Pictures: one that tells something needs a name; one that is decoration belongs in a filler.
PICTURE_ROLES = {"image", "icon"}
BUTTON_ROLES = {"push button", "toggle button", "check box", "radio button"}
PRESS_ACTIONS = {"press", "click", "toggle", "activate"}
# Containers a screen reader passes over in silence when they carry no name.
SILENT_CONTAINERS = {"filler", "panel", "layered pane", "scroll pane", "viewport", "unknown"}
# States not worth reading out in the transcript (every shown, enabled control has them).
QUIET_STATES = {"enabled", "sensitive", "showing", "visible", "focusable", "read only",
                "resizable", "opaque", "selectable", "single line", "multi line",
                "horizontal", "vertical"}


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

    @property
    def showing(self):
        return "showing" in self.states

    @property
    def sensitive(self):
        return "sensitive" in self.states and "enabled" in self.states

    def describe(self):
        return f'{self.role} "{self.name}" at {self.path}'


def node_of(pyatspi, obj, depth, path):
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
    return Node(obj, depth, obj.getRoleName(), obj.name or "", states, actions, text,
                obj.childCount, path)


def snapshot(pyatspi, root, limit=2000):
    """The subtree of root, depth first, read afresh from the application."""
    root.clearCache()
    nodes = []

    def visit(obj, depth, path):
        if len(nodes) >= limit:
            raise CheckFailed(f"more than {limit} accessible objects under {path}; a loop?")
        node = node_of(pyatspi, obj, depth, path)
        nodes.append(node)
        for index in range(node.children):
            child = obj.getChildAtIndex(index)
            if child is not None:
                visit(child, depth + 1, f"{path}/{index}")

    visit(root, 0, "window")
    return nodes


def transcript(title, nodes):
    """What a screen reader announces: every showing object but the silent containers."""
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
        indent = "  " * (len(announced) + 1)
        announced.append(node.depth)
        states = sorted(node.states - QUIET_STATES)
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
    hidden = sum(1 for node in nodes if not node.showing)
    say(f"    ({silent} unnamed containers and pictures passed over, {hidden} objects not showing)")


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
        if "focusable" in node.states and not node.name.strip():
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
    return [n for n in nodes if n.role == role and normalise(n.name) == wanted
            and (n.showing or not showing)]


def focused(nodes):
    return [n for n in nodes if n.showing and "focused" in n.states]


# --- the checker ------------------------------------------------------------------------------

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
        with open(self.wizard_output, "w") as output:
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

    # Pages ------------------------------------------------------------------------------------

    def button_problems(self, nodes, expected):
        """expected: text -> True (enabled), False (shown but unavailable), None (hidden)."""
        problems = []
        for text, enabled in expected.items():
            shown = find(nodes, "push button", text)
            if enabled is None:
                if shown:
                    problems.append(f'button "{normalise(text)}" is shown but should not be')
                elif not find(nodes, "push button", text, showing=False):
                    problems.append(f'no button "{normalise(text)}", not even a hidden one')
                continue
            if len(shown) != 1:
                problems.append(f'{len(shown)} shown buttons named "{normalise(text)}", expected 1')
                continue
            if shown[0].sensitive != enabled:
                state = "enabled" if shown[0].sensitive else "unavailable"
                problems.append(f'button "{shown[0].name}" is {state}, expected '
                                f'{"enabled" if enabled else "unavailable"}')
        return problems

    def welcome_problems(self, nodes):
        t = self.texts
        problems = []
        if not find(nodes, "label", t["welcome"]):
            problems.append(f'the welcome title "{t["welcome"]}" is not shown')
        if find(nodes, "label", t["intro_header"]):
            problems.append(f'the introduction header "{t["intro_header"]}" is still shown')
        return problems + self.button_problems(
            nodes, {t["back"]: False, t["next"]: True, t["finish"]: None, t["cancel"]: True})

    def intro_problems(self, nodes):
        t = self.texts
        problems = []
        if not find(nodes, "label", t["intro_header"]):
            problems.append(f'the introduction header "{t["intro_header"]}" is not shown')
        subheader = normalise(t["intro_subheader"])
        if not [n for n in nodes if n.showing and normalise(n.name) == subheader]:
            problems.append(f'the introduction subheader "{t["intro_subheader"]}" is not exposed')
        if find(nodes, "label", t["welcome"]):
            problems.append("the welcome title is still shown")
        return problems + self.button_problems(
            nodes, {t["back"]: True, t["next"]: False, t["finish"]: None, t["cancel"]: True,
                    t["more"]: True})

    def expect_page(self, page, problems_of, when=""):
        """Waits until the page is shown as expected, then audits and prints it."""
        title = f"{page} {when}".strip()
        state = {"nodes": [], "problems": ["not read yet"]}

        def probe():
            state["nodes"] = snapshot(self.pyatspi, self.sheet)
            state["problems"] = problems_of(state["nodes"])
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
        self.check_focus(page, title, nodes)
        return nodes

    def check_focus(self, page, title, nodes):
        """One shown object has the keyboard focus, and it is a control a reader can name."""
        if "active" not in nodes[0].states:
            # Without a window manager nothing gives the window back its activation when a
            # message box closes; Qt then reports no focus at all.
            say("    focus: none, the window is not active")
            return
        focus = focused(nodes)
        if len(focus) != 1:
            self.fault(title, f"{len(focus)} shown objects have the keyboard focus, expected one: "
                              + ", ".join(n.describe() for n in focus))
            return
        node = focus[0]
        say(f'    focus: {node.role} "{one_line(node.name)}" at {node.path}')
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
        self.faults.append(f"{where}: {message}")
        say(f"    FAULT: {message}")

    def press(self, nodes, role, text):
        matches = find(nodes, role, text)
        if len(matches) != 1:
            raise CheckFailed(f'{len(matches)} shown {role}s named "{normalise(text)}", expected 1')
        node = matches[0]
        action = node.obj.queryAction()
        names = [action.getName(i).casefold() for i in range(action.nActions)]
        index = next((i for i, n in enumerate(names) if n in PRESS_ACTIONS), None)
        if index is None:
            raise CheckFailed(f"{node.describe()} offers no press action ({names})")
        say(f'>>> pressing {role} "{node.name}" through its "{action.getName(index)}" action')
        if not action.doAction(index):
            raise CheckFailed(f"{node.describe()} refused its press action")

    # Help -------------------------------------------------------------------------------------

    def other_windows(self):
        return [w for w in self.windows() if w is not None and not w == self.sheet
                and w.getState().contains(self.pyatspi.STATE_SHOWING)]

    def viewer_requests(self):
        try:
            with open(self.opener_log) as log:
                return [line.strip() for line in log if line.strip()]
        except FileNotFoundError:
            return []

    def check_help(self, intro_nodes):
        t = self.texts
        self.press(intro_nodes, "push button", t["more"])
        outcome = wait_for("a help viewer or a message box after More Information",
                           lambda: ("box", self.other_windows()) if self.other_windows()
                           else ("viewer", self.viewer_requests()) if self.viewer_requests()
                           else None, self.timeout)
        if outcome[0] == "viewer":
            request = outcome[1][0]
            path = request[len("file://"):] if request.startswith("file://") else request
            say(f"    the help page went to the desktop's viewer: {request}")
            if not os.path.isfile(path):
                self.fault("help", f"the viewer was asked for {request}, which is no file")
            return
        boxes = outcome[1]
        if len(boxes) != 1:
            raise CheckFailed(f"{len(boxes)} windows opened after More Information, expected 1")
        box = boxes[0]
        nodes = snapshot(self.pyatspi, box)
        transcript("message box after More Information", nodes)
        self.audit("message box", nodes)
        if normalise(box.name) != normalise(t["help_missing"]):
            self.fault("message box", f'titled "{box.name}", expected "{t["help_missing"]}"')
        if not [n for n in nodes if n.role == "label" and n.showing and n.name]:
            self.fault("message box", "no label carries its message")
        buttons = [n for n in nodes if n.role == "push button" and n.showing and n.sensitive]
        if len(buttons) != 1:
            raise CheckFailed(f"the message box shows {len(buttons)} enabled buttons, expected 1")
        self.press(nodes, "push button", buttons[0].name)
        wait_for("the message box to close", lambda: not self.other_windows(), self.timeout)
        say("    the message box closed")

    # The run ----------------------------------------------------------------------------------

    def wizard_log_tail(self, lines=15):
        try:
            with open(self.wizard_output, errors="replace") as output:
                tail = output.read().splitlines()[-lines:]
        except OSError:
            return "(no output)"
        return "output:\n    " + "\n    ".join(tail) if tail else "(no output)"

    def check_exit(self):
        try:
            status = self.wizard.wait(timeout=self.timeout)
        except subprocess.TimeoutExpired:
            raise CheckFailed(f"the wizard did not end within {self.timeout:g} s of Cancel")
        say(f"    the wizard ended with status {status}")
        if status != 0:
            raise CheckFailed(f"the wizard ended with status {status} after Cancel, expected 0; "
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
        if not last.endswith(CANCEL_LOG_LINE):
            raise CheckFailed(f'the log ends with "{last}", expected "{CANCEL_LOG_LINE}"')

    def run(self):
        t = self.texts
        started = time.monotonic()
        if not display_answers():
            raise DisplayLost(f"the virtual display {os.environ.get('DISPLAY')} does not "
                              "accept this session's connection")
        self.start_bus()
        self.start_wizard()
        self.connect()
        say(f"    wizard on the accessibility bus after {time.monotonic() - started:.1f} s")

        welcome = self.expect_page("welcome page", self.welcome_problems)
        self.press(welcome, "push button", t["next"])
        intro = self.expect_page("introduction page", self.intro_problems)
        self.check_help(intro)
        intro = self.expect_page("introduction page", self.intro_problems, "after More Information")
        self.press(intro, "push button", t["back"])
        welcome = self.expect_page("welcome page", self.welcome_problems, "after Back")
        self.press(welcome, "push button", t["cancel"])
        self.check_exit()
        say(f"    walk took {time.monotonic() - started:.1f} s")

    def close(self):
        end_process(self.wizard, "the wizard")
        end_process(self.launcher, "at-spi-bus-launcher")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--wizard", required=True, help="the kvxprepw program")
    parser.add_argument("--registry", required=True, help="the sample installation's registry")
    parser.add_argument("--log", required=True, help="the wizard's log file it writes")
    parser.add_argument("--work", required=True, help="a directory for this walk's files")
    parser.add_argument("--lang", choices=sorted(TEXTS), default="en")
    parser.add_argument("--timeout", type=float, default=20.0,
                        help="seconds to wait for each change (default 20)")
    parser.add_argument("--strict", action="store_true",
                        help="treat findings (text in a non-text role, unnamed frames) as faults")
    args = parser.parse_args()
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
        return 1
    say(f"all accessibility checks passed [{args.lang}]")
    if walk.findings:
        say(f"{len(walk.findings)} finding(s) to look at (they fail the check with --strict):")
        for finding in walk.findings:
            say(f"  - {finding}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
