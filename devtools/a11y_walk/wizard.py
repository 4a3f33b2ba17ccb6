"""The running wizard: its start with the accessibility bus, its windows as AT-SPI shows them,
the presses on its controls and its end."""

import os
import subprocess
import time

from .common import ACTION_EFFECT_SECONDS, CheckFailed, DisplayLost, normalise, say, wait_for
from .session import LAUNCHER_CANDIDATES, display_answers, end_process, session_bus_has
from .texts import PAGE_TITLES, TEXTS
from .tree import PRESS_ACTIONS, TABLE_ROLES, do_action, find, snapshot


class Wizard:
    def __init__(self, args):
        self.args = args
        self.texts = TEXTS[args.lang]
        self.timeout = args.timeout
        self.launcher = None
        self.process = None
        self.pyatspi = None
        self.app = None
        self.sheet = None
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
            self.process = subprocess.Popen([self.args.wizard], env=env, stdin=subprocess.DEVNULL,
                                           stdout=output, stderr=subprocess.STDOUT)
        say(f"started {self.args.wizard} (pid {self.process.pid}), LANG={locale}")

    def connect(self):
        import pyatspi
        from gi.repository import Atspi
        self.pyatspi = pyatspi
        desktop = pyatspi.Registry.getDesktop(0)

        def find_app():
            if self.process.poll() is not None:
                if not display_answers():
                    raise DisplayLost(f"the wizard ended early, and the display "
                                      f"{os.environ.get('DISPLAY')} no longer answers")
                raise CheckFailed(f"the wizard ended early with status {self.process.returncode}: "
                                  + self.wizard_log_tail())
            desktop.clearCache()
            for app in desktop:
                if app is not None and app.name == "kvxprepw" \
                        and app.get_process_id() == self.process.pid:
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

    def snap(self, root=None):
        return snapshot(self.pyatspi, root or self.sheet)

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
            status = self.process.wait(timeout=self.timeout)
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

    def open(self):
        started = time.monotonic()
        self.start_wizard()
        self.connect()
        say(f"    wizard on the accessibility bus after {time.monotonic() - started:.1f} s")

    def close(self):
        end_process(self.process, "the wizard")
        end_process(self.launcher, "at-spi-bus-launcher")
