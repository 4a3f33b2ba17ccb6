"""The accessibility tree as read over AT-SPI: snapshots, look-ups, actions, the transcript a
screen reader would announce and the audit of what it cannot announce."""

from dataclasses import dataclass, field

from .common import CheckFailed, normalise, one_line, say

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
