#!/usr/bin/python3
"""Reads the running program's windows through the AT-SPI bus, as a screen
reader does, and prints each control shown: role, name, the label it is
tied to, and a list's column headers. Needs python3-pyatspi and
at-spi2-core. Run inside the program's session, the accessibility bus up
before the program starts:
    xvfb-run -a dbus-run-session -- sh -c '
      gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
        --method org.a11y.Bus.GetAddress >/dev/null
      QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 transcoder & sleep 10
      tools/atspi_read.py --add clip.mp4 transcoder'
With --add FILE it first adds FILE through the window's "Add File" button
and the file dialog, so that the list shows; start from a fresh HOME, as a
remembered folder has the dialog keep its own name. With --open MENU/ITEM
(given once or more) it then opens that menu of the bar and presses its item,
for example "Tools/Preferences", and the dialog it opens is read with the
other windows.
Every window shown is read: the GPU notice at start-up, the DVD loading-mode
question and the disc progress while a disc loads, the Blu-ray failure box,
the compact edit dialog of a product without the full editor.
"""
import sys
import time
import pyatspi

WANTED = {"combo box", "text", "push button", "toggle button", "check box", "radio button", "slider",
          "spin button", "list", "table", "tree table", "tree", "menu item"}


def label_of(node):
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            return relation.getTarget(0).name
    return ""


def walk(node, depth=0):
    if depth > 40 or node is None:
        return
    role = node.getRoleName()
    if not node.getState().contains(pyatspi.STATE_SHOWING):
        return
    if role in WANTED:
        print(f"{role:14} name={node.name!r} labelled-by={label_of(node)!r}")
    if role in ("table", "tree table", "tree"):
        table = node.queryTable()
        heads = []
        for column in range(table.nColumns):
            head = table.getColumnHeader(column)
            heads.append(head.name if head else table.getColumnDescription(column))
        print(f"{'':14} column headers={heads!r}")
        return
    for i in range(node.childCount):
        walk(node.getChildAtIndex(i), depth + 1)


def find_all(node, role, name, hits, depth=0):
    if node is None or depth > 40 or not node.getState().contains(pyatspi.STATE_SHOWING):
        return hits
    if node.getRoleName() == role and node.name == name:
        hits.append(node)
    for i in range(node.childCount):
        find_all(node.getChildAtIndex(i), role, name, hits, depth + 1)
    return hits


def press(node):
    # A button that opens a modal dialog answers only once the dialog closes.
    try:
        action = node.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        action.doAction(names.index("Press") if "Press" in names else 0)
    except Exception:
        pass


def add_file(app, path):
    # The button's drop-down holds the command.
    press(find_all(app, "push button", "Add File", [])[0])
    time.sleep(1)
    items = find_all(app, "menu item", "Add File(s)", [])
    if not items:
        return False
    press(items[0])
    time.sleep(2)
    for window in app:
        fields = find_all(window, "text", "File name:", [])
        if fields:
            fields[0].queryEditableText().setTextContents(path)
            # The name's completer may take the first press.
            for attempt in range(3):
                buttons = find_all(window, "push button", "Open", [])
                if not buttons:
                    break
                press(buttons[0])
                time.sleep(2)
            time.sleep(3)
            return True
    return False


def open_item(app, path):
    # "Menu/Item": the menu of the bar is opened first, then its item pressed.
    *menus, name = path.split("/")
    for menu in menus:
        # Qt shows the bar's menus as menu items.
        found = find_all(app, "menu", menu, []) or find_all(app, "menu item", menu, [])
        if not found:
            return False
        press(found[0])
        time.sleep(1)
    items = find_all(app, "menu item", name, [])
    if not items:
        return False
    # A menu item that runs a modal dialog answers once the dialog closes:
    # the press times out and the dialog stays up to be read.
    press(items[0])
    time.sleep(2)
    return True


args = sys.argv[1:]
to_add = None
to_open = []
while len(args) >= 2 and args[0] in ("--add", "--open"):
    if args[0] == "--add":
        to_add = args[1]
    else:
        to_open.append(args[1])
    args = args[2:]
pyatspi.setTimeout(3000, 3000)
desktop = pyatspi.Registry.getDesktop(0)
found = False
for app in desktop:
    if app is None or (args and app.name != args[0]):
        continue
    if to_add and not add_file(app, to_add):
        print("could not add", to_add)
    for item in to_open:
        if not open_item(app, item):
            print("no menu item", item)
    found = True
    print(f"application {app.name!r}")
    for window in app:
        print(f"window {window.name!r}")
        walk(window)
sys.exit(0 if found else 1)
