"""More Information: the wizard's help window, or the message box of a page not installed."""

import os
import re

from .common import CheckFailed, normalise, say, wait_for
from .tree import TEXT_ROLES, find, transcript


class HelpCheck:
    def __init__(self, wizard, report):
        self.wizard = wizard
        self.report = report

    def viewer_requests(self):
        try:
            with open(self.wizard.opener_log) as log:
                return [line.strip() for line in log if line.strip()]
        except FileNotFoundError:
            return []

    def help_page(self, topic):
        """The title and first heading of the installed help page the wizard shows for a topic."""
        locale = self.wizard.texts["locale"].split(".")[0]
        path = os.path.join(os.path.dirname(self.wizard.args.wizard), "doc", locale, topic)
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
        t = self.wizard.texts
        asked_before = len(self.viewer_requests())
        self.wizard.press(nodes, "push button", t["more"])

        def outcome():
            windows = self.wizard.other_windows()
            if windows:
                return windows
            if self.viewer_requests()[asked_before:]:
                raise CheckFailed("the help page went to the desktop's viewer, not to the "
                                  "wizard's help window")
            return None

        found = wait_for("a help window or a message box after More Information", outcome,
                         self.wizard.timeout)
        if len(found) != 1:
            raise CheckFailed(f"{len(found)} windows opened after More Information, expected 1")
        window = found[0]
        title, heading = self.help_page(topic)
        if normalise(window.name) == normalise(title):
            self.check_help_window(page, window, title, heading)
            return
        box_nodes = self.wizard.snap(window)
        transcript("message box after More Information", box_nodes)
        self.report.audit("message box", box_nodes)
        if normalise(window.name) != normalise(t["help_missing"]):
            self.report.fault("message box", f'titled "{window.name}", expected the help page '
                                             f'"{title}" or "{t["help_missing"]}"')
        if not [n for n in box_nodes if n.role == "label" and n.showing and n.name]:
            self.report.fault("message box", "no label carries its message")
        buttons = [n for n in box_nodes if n.role == "push button" and n.showing and n.sensitive]
        if len(buttons) != 1:
            raise CheckFailed(f"the message box shows {len(buttons)} enabled buttons, expected 1")
        self.wizard.press(box_nodes, "push button", buttons[0].name)
        wait_for("the message box to close", lambda: not self.wizard.other_windows(),
                 self.wizard.timeout)
        say("    the message box closed")
        self.wizard.reactivate()

    def check_help_window(self, page, window, title, heading):
        t = self.wizard.texts
        where = f"{page} help window"
        nodes = self.wizard.snap(window)
        transcript(f'help window "{title}"', nodes)
        self.report.audit(where, nodes)
        # Qt exposes the read-only text as a label; whichever role, it must hold the page's text.
        texts = [n for n in nodes if n.showing and n.text.strip() and n.role in TEXT_ROLES | {
            "label", "document text", "document frame"}]
        if not texts:
            raise CheckFailed(f"{where}: no text a reader can reach")
        text = max(texts, key=lambda n: len(n.text))
        if "focused" not in text.states:
            self.report.fault(where,
                              "the text does not have the keyboard focus when the window opens")
        if normalise(text.name) != normalise(title):
            self.report.fault(where, f'its text is named "{text.name}", expected "{title}"')
        first = " ".join(text.text.split())
        if not first.startswith(heading):
            self.report.fault(where, f'its text begins "{first[:60]}", '
                                     f'expected the heading "{heading}"')
        else:
            say(f'    the help window "{window.name}" reads its heading: "{heading}"')
        for button in (t["help_back"], t["help_forward"], t["help_home"]):
            if not find(nodes, "push button", button):
                self.report.fault(where, f'no button "{button}"')
        self.wizard.press(nodes, "push button", t["help_close"])
        wait_for("the help window to close", lambda: not self.wizard.other_windows(),
                 self.wizard.timeout)
        say("    the help window closed")
        self.wizard.reactivate()
