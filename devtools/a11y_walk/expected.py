"""What each page of the wizard must show, and how a snapshot differs from it."""

from dataclasses import dataclass, field

from .common import normalise
from .texts import PAGE_TITLES, READY_QMGR, UNUSED_QMGR
from .tree import TABLE_ROLES, find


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


class ExpectedPages:
    """The pages of the sample installation's walk, in the language of the run."""

    def __init__(self, texts, store):
        self.texts = texts
        self.store = store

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
        rows = [[READY_QMGR, self.store],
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
                                  [[status, self.store, READY_QMGR]], selected)])

    def complete(self):
        return ExpectedPage("completion page", "complete", self.sheet_buttons(True, None, True))
