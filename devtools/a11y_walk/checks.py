"""The checks of every page and window: faults and findings, the page as expected, its lists
shown, one named control with the keyboard focus."""

from .common import CheckFailed, one_line, say, wait_for
from .expected import page_problems
from .tree import TABLE_ROLES, audit, find, focused, transcript


class Report:
    """The faults found (they fail the walk) and the findings (worth a look; with --strict they
    fail it too), each once."""

    def __init__(self):
        self.faults = []
        self.findings = []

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


class PageChecks:
    def __init__(self, wizard, report):
        self.wizard = wizard
        self.report = report

    def expect(self, expected, when="", root=None):
        """Waits until the page (or window) is shown as expected, then audits and prints it."""
        title = f"{expected.name} {when}".strip()
        state = {"nodes": [], "problems": ["not read yet"]}

        def probe():
            state["nodes"] = self.wizard.snap(root)
            state["problems"] = page_problems(state["nodes"], expected, self.wizard.texts)
            return not state["problems"]

        try:
            wait_for(title, probe, self.wizard.timeout)
        except CheckFailed as failure:
            if state["nodes"]:
                transcript(f"{title} (as last seen)", state["nodes"])
            raise CheckFailed(f"{failure}: " + "; ".join(state["problems"]))
        nodes = state["nodes"]
        transcript(title, nodes)
        self.report.audit(title, nodes)
        self.check_lists_shown(expected, title, nodes)
        self.check_focus(expected.name, title, nodes)
        return nodes

    def check_lists_shown(self, expected, title, nodes):
        """A page's list that is not shown cannot be reached: Tab passes it by, and a screen
        reader neither reads nor finds it."""
        for wanted in expected.lists:
            node = find(nodes, TABLE_ROLES, wanted.name, showing=False)[0]
            if not node.showing:
                self.report.fault(title, f'the list "{node.name}" is not shown ({node.role} at '
                                         f"{node.path} without the showing state): keyboard "
                                         "and screen reader users cannot reach its rows")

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
            self.report.fault(title, f"{len(focus)} shown objects have the keyboard focus, "
                                     "expected one: " + ", ".join(n.describe() for n in focus))
            return
        node = focus[0]
        say(f'    focus: {node.role} "{one_line(node.name)}" at {node.path}'
            + (f', on its cell "{one_line(cell.name)}"' if cell else ""))
        if not node.name.strip() or "focusable" not in node.states:
            self.report.finding(f"on the {page} the keyboard focus is on {node.role} "
                                f'"{node.name}" at {node.path}, which takes no focus of its own'
                                + (" and has no name: a screen reader announces nothing"
                                   if not node.name.strip() else ""))
