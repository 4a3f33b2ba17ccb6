"""The walk driver: the scenarios, step by step from the welcome page to Finish or Cancel."""

import grp
import os
import pwd
import time

from .checks import PageChecks, Report
from .common import ACTION_EFFECT_SECONDS, CheckFailed, DisplayLost, say, wait_for
from .expected import Control, ExpectedPage, ExpectedPages, control_problems, page_problems
from .help import HelpCheck
from .session import display_answers
from .texts import (CANCEL_LOG_LINE, CHECKER_BANNER, CHECKER_GROUP, COMPLETE_LOG_LINE, READY_QMGR,
                    SPACE_KEYSYM, UNUSED_QMGR)
from .tree import PRESS_ACTIONS, TEXT_ROLES, do_action, find, node_of, transcript
from .wizard import Wizard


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


class Walk:
    def __init__(self, args):
        self.wizard = Wizard(args)
        self.report = Report()
        self.pages = PageChecks(self.wizard, self.report)
        self.help = HelpCheck(self.wizard, self.report)
        self.expected = ExpectedPages(self.wizard.texts, args.store)

    # Steps ------------------------------------------------------------------------------------

    def select_row(self, nodes, list_name, first_cell):
        """Selects a row through the list's table interface, as a reader's table commands do."""
        node = self.wizard.table_of(nodes, list_name)
        row = node.table.row_of(first_cell)
        if row is None:
            raise CheckFailed(f'no row "{first_cell}" in the list "{node.name}"')
        say(f'>>> selecting row {row + 1} ("{first_cell}") of the list "{node.name}" through '
            "its table interface")
        if not node.obj.queryTable().addRowSelection(row):
            raise CheckFailed(f'the list "{node.name}" refused to select row {row + 1}')

    def select_row_by_cell(self, nodes, list_name, first_cell):
        """Selects a row through the action its first cell offers."""
        node = self.wizard.table_of(nodes, list_name)
        row = node.table.row_of(first_cell)
        if row is None:
            raise CheckFailed(f'no row "{first_cell}" in the list "{node.name}"')
        cell = node.obj.queryTable().getAccessibleAt(row, 0)
        cell_node = node_of(self.wizard.pyatspi, cell, node.depth + 1, f"{node.path}/cell", True)
        name = do_action(cell_node, PRESS_ACTIONS)
        say(f'>>> selected row {row + 1} ("{first_cell}") of the list "{node.name}" through '
            f'its cell\'s "{name}" action')

    def mark_not_used(self, nodes):
        """Marks the selected queue manager as not using SSL through the check box's action; an
        action the page does not act on is a fault, and the box is then pressed with the space
        key as a keyboard user would, so that the walk goes on."""
        t = self.wizard.texts
        box = find(nodes, "check box", t["not_used"])[0]
        action = do_action(box, PRESS_ACTIONS)
        say(f'>>> pressed check box "{box.name}" through its "{action}" action')
        marked = self.expected.qmgr(selected=UNUSED_QMGR, marked=True)
        try:
            wait_for("the queue manager marked as not using SSL",
                     lambda: not page_problems(self.wizard.snap(), marked, self.wizard.texts),
                     min(self.wizard.timeout, ACTION_EFFECT_SECONDS))
            return
        except CheckFailed:
            pass
        nodes = self.wizard.snap()
        box = find(nodes, "check box", t["not_used"])[0]
        cell = self.wizard.table_of(nodes, t["qmgr_list"]).table.rows[1][1]
        next_ = find(nodes, "push button", t["next"])
        self.report.fault("queue manager page",
                          f'after its "{action}" action the check box "{box.name}" is '
                          f'{"" if "checked" in box.states else "not "}checked, '
                          f'but {UNUSED_QMGR}\'s store cell stays "{cell}" and Next stays '
                          f'{"enabled" if next_ and next_[0].sensitive else "unavailable"}: '
                          "the page does not act on the action, and whoever uses it hears a "
                          "change that did not happen")
        self.wizard.reactivate()
        do_action(box, {"setfocus"})
        wait_for(f'the keyboard focus on the check box "{box.name}"',
                 lambda: "focused" in self.wizard.snap(box.obj)[0].states, self.wizard.timeout)
        say(f'>>> pressing the space key on the check box "{box.name}"')
        pyatspi = self.wizard.pyatspi
        pyatspi.Registry.generateKeyboardEvent(SPACE_KEYSYM, None, pyatspi.KEY_SYM)

    def file_details(self, nodes):
        """Details opens the File Details dialog on the selected store; its file name and the
        checker's output are read-only texts with names; OK closes it."""
        t = self.wizard.texts
        self.wizard.press(nodes, "push button", t["details"])
        dialog = wait_for(f'the dialog "{t["details_title"]}"',
                          lambda: self.wizard.window(t["details_title"]), self.wizard.timeout)
        expected = ExpectedPage("File Details dialog", None, [Control("push button", t["ok"])])
        state = {}

        def probe():
            state["nodes"] = self.wizard.snap(dialog)
            state["problems"] = [p for p in (control_problems(state["nodes"], c)
                                             for c in expected.controls) for p in p]
            for key in ("details_file", "details_output"):
                if not find(state["nodes"], TEXT_ROLES, t[key]):
                    state["problems"].append(f'no shown text field named "{t[key]}"')
            return not state["problems"]

        try:
            wait_for("the File Details dialog's controls", probe, self.wizard.timeout)
        except CheckFailed as failure:
            if state.get("nodes"):
                transcript("File Details dialog (as last seen)", state["nodes"])
            raise CheckFailed(f"{failure}: " + "; ".join(state["problems"]))
        nodes = state["nodes"]
        transcript("File Details dialog", nodes)
        self.report.audit("File Details dialog", nodes)
        self.pages.check_focus("File Details dialog", "File Details dialog", nodes)
        if nodes[0].role != "dialog":
            self.report.fault("File Details dialog",
                              f'exposed as a {nodes[0].role}, not as a dialog')
        file_field = find(nodes, TEXT_ROLES, t["details_file"])[0]
        output = find(nodes, TEXT_ROLES, t["details_output"])[0]
        for node in (file_field, output):
            if "editable" in node.states and "read only" not in node.states:
                self.report.fault("File Details dialog",
                                  f"{node.describe()} is editable; it only shows")
        if file_field.text != self.wizard.args.store:
            self.report.fault("File Details dialog", f'the file name reads "{file_field.text}", '
                                                     f'expected "{self.wizard.args.store}"')
        if not output.text.startswith(CHECKER_BANNER):
            self.report.fault("File Details dialog",
                              f'the output begins "{output.text[:60]}", expected '
                              f"the checker's output, \"{CHECKER_BANNER}...\"")
        else:
            say(f"    the output holds the checker's {len(output.text.splitlines())} lines")
        self.wizard.press(nodes, "push button", t["ok"])
        wait_for("the File Details dialog to close",
                 lambda: not self.wizard.window(t["details_title"]), self.wizard.timeout)
        say("    the File Details dialog closed")
        self.wizard.reactivate()

    def walk_to_finish(self):
        t = self.wizard.texts
        welcome = self.pages.expect(self.expected.welcome())
        self.wizard.press(welcome, "push button", t["next"])
        intro = self.pages.expect(self.expected.intro())
        self.help.check_help("introduction page", intro, "mi10270_.htm")
        intro = self.pages.expect(self.expected.intro(), "after More Information")
        self.wizard.press(intro, "push button", t["back"])
        welcome = self.pages.expect(self.expected.welcome(), "after Back")
        self.wizard.press(welcome, "push button", t["next"])
        intro = self.pages.expect(self.expected.intro(), "again")
        self.wizard.press(intro, "push button", t["next"])

        qmgr = self.pages.expect(self.expected.qmgr())
        self.help.check_help("queue manager page", qmgr, "mi10300_.htm")
        qmgr = self.pages.expect(self.expected.qmgr(), "after More Information")
        self.select_row(qmgr, t["qmgr_list"], UNUSED_QMGR)
        qmgr = self.pages.expect(self.expected.qmgr(selected=UNUSED_QMGR),
                                 f"with {UNUSED_QMGR} selected")
        self.mark_not_used(qmgr)
        qmgr = self.pages.expect(self.expected.qmgr(selected=UNUSED_QMGR, marked=True),
                           f"with {UNUSED_QMGR} marked as not using SSL")
        self.select_row(qmgr, t["qmgr_list"], READY_QMGR)
        qmgr = self.pages.expect(self.expected.qmgr(selected=READY_QMGR, marked=True),
                           f"with {READY_QMGR} selected")
        self.wizard.press(qmgr, "push button", t["next"])

        client = self.pages.expect(self.expected.client())
        self.help.check_help("client page", client, "mi10300_.htm")
        client = self.pages.expect(self.expected.client(), "after More Information")
        self.wizard.press(client, "push button", t["next"])

        status = t["ready"] if checker_serves_this_user() else t["not_authorized"]
        check = self.pages.expect(self.expected.check(status), "after the check")
        if status != t["ready"]:
            say(f'    NOTE: the checker serves only root and the group {CHECKER_GROUP}; as '
                f'{pwd.getpwuid(os.geteuid()).pw_name} the store is "{status}" and Next stays '
                "unavailable. The walk ends here with Cancel; run it as root or as a member of "
                f"{CHECKER_GROUP} to walk to the completion page.")
            self.wizard.press(check, "push button", t["cancel"])
            self.wizard.check_exit("Cancel", CANCEL_LOG_LINE)
            return
        self.help.check_help("check page", check, "mi10320_.htm")
        check = self.pages.expect(self.expected.check(status), "after More Information")
        self.select_row_by_cell(check, t["check_list"], status)
        check = self.pages.expect(self.expected.check(status, selected=0),
                                  "with the store selected")
        self.file_details(check)
        check = self.pages.expect(self.expected.check(status, selected=0), "after File Details")
        self.wizard.press(check, "push button", t["next"])

        complete = self.pages.expect(self.expected.complete())
        self.wizard.press(complete, "push button", t["finish"])
        self.wizard.check_exit("Finish", COMPLETE_LOG_LINE)

    def walk_to_cancel(self):
        t = self.wizard.texts
        welcome = self.pages.expect(self.expected.welcome())
        self.wizard.press(welcome, "push button", t["next"])
        intro = self.pages.expect(self.expected.intro())
        self.wizard.press(intro, "push button", t["cancel"])
        self.wizard.check_exit("Cancel", CANCEL_LOG_LINE)

    def run(self):
        if not display_answers():
            raise DisplayLost(f"the virtual display {os.environ.get('DISPLAY')} does not "
                              "accept this session's connection")
        self.wizard.start_bus()
        for scenario in self.wizard.args.scenario:
            started = time.monotonic()
            say(f"=== scenario: {scenario}")
            self.wizard.open()
            {"finish": self.walk_to_finish, "cancel": self.walk_to_cancel}[scenario]()
            say(f"    the {scenario} walk took {time.monotonic() - started:.1f} s")

    def close(self):
        self.wizard.close()
