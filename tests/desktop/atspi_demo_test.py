"""What a screen reader is given by the demonstration program, read through
the real accessibility stack: Xvfb, a private session bus with the
accessibility bus and registry it starts, Qt's bridge, and pyatspi as a
reader uses it. Keys are pressed on the X server by xdotool.

    atspi_demo_test.py CorvaneShow [--orca]

With --orca the screen reader Orca runs too, its speech sent to its debug
log, and what it says is checked. Exit status 0 when every check held.
"""

import os
import re
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop_session import DesktopSession, DesktopError, wait_for  # noqa: E402

SETTINGS = """[ValueData]
Options1=0 200 20 11111111
Options2=0 10 1 11111111
[Area1]
Items=0.1 0.2
"""

failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)


class Reader:
    """pyatspi in this process, pointed at the session's bus, recording the
    events a screen reader listens to."""

    def __init__(self, desktop, pid):
        desktop.use_in_this_process()
        import pyatspi
        from gi.repository import GLib
        self.pyatspi = pyatspi
        self.context = GLib.MainContext.default()
        self.events = []
        for kind in ("object:state-changed:focused", "focus:", "object:text-changed:insert",
                     "object:property-change:accessible-value", "object:property-change:accessible-name"):
            pyatspi.Registry.registerEventListener(self._record, kind)
        root = pyatspi.Registry.getDesktop(0)

        def app():
            for i in range(root.childCount):
                child = root.getChildAtIndex(i)
                if child is not None and child.get_process_id() == pid:
                    return child
            return None
        self.app = wait_for("the program on the accessibility bus", app, 60)

    def _record(self, event):
        # The object's path is known without asking the program, so an event
        # for an object already gone still says which one it was.
        path = event.source.path if event.source is not None else None
        try:
            source = event.source
            self.events.append((event.type, source.getRoleName(), source.name, event.detail1, event.any_data, path))
        except Exception as error:  # an object gone before it is read
            self.events.append((event.type, "gone", str(error), event.detail1, None, path))

    def pump(self, seconds):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            while self.context.iteration(False):
                pass
            time.sleep(0.01)

    def find_all(self, predicate, root=None):
        found = []

        def walk(node):
            if node is None:
                return
            if predicate(node):
                found.append(node)
            for i in range(node.childCount):
                walk(node.getChildAtIndex(i))
        walk(root or self.app)
        return found

    def find(self, role, name=None, root=None):
        hits = self.find_all(lambda n: n.getRoleName() == role and (name is None or n.name == name), root)
        return hits[0] if hits else None

    def actions(self, node):
        try:
            action = node.queryAction()
        except NotImplementedError:
            return []
        return [action.getName(i) for i in range(action.nActions)]

    def text(self, node):
        try:
            text = node.queryText()
        except NotImplementedError:
            return None
        return text.getText(0, text.characterCount)

    def focused(self):
        """The objects that were told focused, in order, since the last clear."""
        return [(e[1], e[2]) for e in self.events if e[0] == "object:state-changed:focused" and e[3] == 1]


def press(desktop, reader, *keys, wait=0.4):
    """Presses each key and waits until the focus has moved, or for the
    given time when it does not move."""
    for key in keys:
        before = len(reader.focused())
        desktop.run(["xdotool", "key", key])
        end = time.monotonic() + 10
        while len(reader.focused()) == before and time.monotonic() < end:
            reader.pump(0.05)
        reader.pump(wait)


def orca_said(log_path):
    if not os.path.exists(log_path):
        return []
    said = []
    with open(log_path, errors="replace") as log:
        for line in log:
            marker = "SPEECH OUTPUT: '"
            at = line.find(marker)
            if at >= 0:
                # The utterance, then its voice settings after "'{" or "' {".
                rest = line[at + len(marker):].rstrip("\n")
                said.append(re.split(r"' ?\{", rest, maxsplit=1)[0])
    return said


def main():
    program = sys.argv[1]
    with_orca = "--orca" in sys.argv[2:]
    with DesktopSession() as desktop:
        # The program keeps its settings next to itself: a copy of its own.
        copy = os.path.join(desktop.work, "CorvaneShow")
        shutil.copy(program, copy)
        with open(copy + ".ini", "w") as ini:
            ini.write(SETTINGS)
        orca_log = os.path.join(desktop.work, "orca.log")
        if with_orca:
            orca = desktop.start(["orca", "--replace", "--debug-file=" + orca_log],
                                 extra_env={"GSETTINGS_BACKEND": "memory"})
            # Orca is ready once it is on the accessibility bus itself.
            desktop.use_in_this_process()
            import pyatspi
            root = pyatspi.Registry.getDesktop(0)
            wait_for("Orca", lambda: orca.poll() is not None or any(
                root.getChildAtIndex(i) is not None and root.getChildAtIndex(i).name == "orca"
                for i in range(root.childCount)), 60)
            time.sleep(1.0)
            if orca.poll() is not None:
                raise DesktopError("Orca ended: " + desktop.program_log("orca"))
        app = desktop.start([copy])
        reader = Reader(desktop, app.pid)
        reader.pump(0.5)

        frame = reader.app.getChildAtIndex(0)
        check(frame.getRoleName() == "frame" and frame.name == "Corvane demo",
              "the main window is a frame named by its caption (%s %r)" % (frame.getRoleName(), frame.name))

        # Value labels and scroll bars.
        labels = sorted(n.name for n in reader.find_all(lambda n: n.getRoleName() == "label"))
        check(labels == ["100", "6"], "the value labels are heard with their text (%s)" % labels)
        bars = [n.name for n in reader.find_all(lambda n: n.getRoleName() == "scroll bar")]
        check(bars == ["First item's value", "Second item's value, in tenths"],
              "the scroll bars are named by what they feed (%s)" % bars)

        reader.find("push button", "Create data").queryAction().doAction(0)
        reader.pump(0.3)
        reader.find("push button", "Create 1").queryAction().doAction(0)
        reader.pump(0.5)
        scroll = reader.find_all(lambda n: n.getRoleName() == "scroll bar")
        scroll[0].queryValue().currentValue = 78
        scroll[1].queryValue().currentValue = 56
        reader.pump(0.5)

        area = reader.find("panel")
        check(area is not None and area.name == "Values, 1 row, 2 cells",
              "the area is named by what it holds (%r)" % (area and area.name))
        cells = reader.find_all(lambda n: n.getRoleName() == "text" and n.name in ("First", "Second"))
        shown = [(c.name, reader.text(c)) for c in cells]
        check(shown == [("First", "78"), ("Second", "5.6")],
              "each cell is its caption with the digits it shows (%s)" % shown)
        for cell in cells:
            check(cell.getState().contains(reader.pyatspi.STATE_READ_ONLY), "%s is read only" % cell.name)
            check(not ({"Increase", "Decrease"} & set(reader.actions(cell))),
                  "%s offers no Increase or Decrease (%s)" % (cell.name, reader.actions(cell)))
            check(cell.description.startswith("This is the"), "%s keeps its hint (%r)" % (cell.name, cell.description))

        # Into the area from the keyboard: the focus is told on the focus
        # cell, and there it stays.
        window = desktop.run(["xdotool", "search", "--name", "^Corvane demo$"], capture_output=True,
                             text=True).stdout.split()
        if not window:
            raise DesktopError("no window for the program")
        desktop.run(["xdotool", "windowfocus", "--sync", window[0]])
        reader.pump(0.5)
        # Create data, Create 1, Create 2, Clear data, Random, the two scroll
        # bars, then the area.
        press(desktop, reader, *["Tab"] * 6)
        reader.events.clear()
        press(desktop, reader, "Tab", wait=0.8)
        told = reader.focused()
        check(told == [("text", "First")], "entering the area tells the focus on its first cell only (%s)" % told)
        reader.events.clear()
        press(desktop, reader, "Right", wait=0.8)
        told = reader.focused()
        check(told == [("text", "Second")], "Right tells the focus on the next cell (%s)" % told)

        # Samples while the focus is on Second: only Second is told.
        reader.events.clear()
        for value in (10, 20, 30, 40):
            scroll[1].queryValue().currentValue = value * 2
            scroll[0].queryValue().currentValue = value
            reader.pump(0.05)
        reader.pump(0.8)
        changed = [(e[2], e[4]) for e in reader.events if e[0] == "object:text-changed:insert"]
        check(changed and all(name == "Second" for name, _ in changed),
              "only the focus cell tells its changes (%s)" % changed)
        check(1 <= len(changed) <= 3, "the focus cell's changes come at most once per 250 ms (%d)" % len(changed))
        check(changed and changed[-1][1] == "8.0", "the last change told is the last shown (%s)" % changed[-1:])
        check(not [e for e in reader.events if e[0] == "object:property-change:accessible-value"
                   and e[1] == "text"], "cells tell no percentage values")

        # The options dialog from the keyboard.
        press(desktop, reader, "Left", wait=0.5)
        reader.events.clear()
        press(desktop, reader, "Return", wait=1.5)
        dialog = reader.find("dialog", "Options")
        check(dialog is not None, "Options is a dialog to a reader")
        if dialog is not None:
            wmtype = subprocess.run(["xprop", "-name", "Options", "_NET_WM_WINDOW_TYPE"], env=desktop.env,
                                    capture_output=True, text=True).stdout
            check("_NET_WM_WINDOW_TYPE_DIALOG" in wmtype, "Options is a dialog to the desktop (%s)" % wmtype.strip())
            edits = [n.name for n in reader.find_all(lambda n: n.getRoleName() == "text" and
                                                     not n.getState().contains(reader.pyatspi.STATE_READ_ONLY),
                                                     dialog)]
            check(edits == ["Minimum", "Maximum", "Step"], "the edits are named by their labels (%s)" % edits)
            boxes = [n.name for n in reader.find_all(lambda n: n.getRoleName() == "check box", dialog)]
            check(boxes == ["Bar", "Bar: Average", "Bar: Grid", "History", "History: Average", "History: Grid",
                            "History: Left", "Min / Max"], "the check boxes are told apart (%s)" % boxes)
            colours = [n.name for n in reader.find_all(lambda n: n.getRoleName() == "push button" and ":" in n.name,
                                                       dialog)]
            check(colours[:2] == ["Left: yellow", "Right: aqua"] and len(colours) == 7,
                  "the colour buttons say their colours (%s)" % colours)
            previews = [(n.name, reader.text(n)) for n in reader.find_all(
                lambda n: n.getRoleName() == "text" and n.getState().contains(reader.pyatspi.STATE_READ_ONLY),
                dialog)]
            check(previews == [("Preview", "40")], "the preview is heard as Preview (%s)" % previews)
            told = reader.focused()
            check(told and told[-1][0] == "check box", "the dialog's focus is told (%s)" % told)
            reader.events.clear()
            press(desktop, reader, "Escape", wait=1.0)
            # With no window manager nothing gives the main window back its
            # focus: done here as a window manager does.
            desktop.run(["xdotool", "windowfocus", "--sync", window[0]])
            reader.pump(0.8)
            told = reader.focused()
            check(told == [("text", "First")], "after Esc the focus is told on the focus cell (%s)" % told)

        # Delete cell from the keyboard's menu ("D&elete cell"): the focus
        # moves to the cell that is left, never to the area or a cell that
        # went, and the area tells its new size.
        first_path = cells[0].path if cells else None
        reader.events.clear()
        desktop.run(["xdotool", "key", "Menu"])
        reader.pump(1.0)
        press(desktop, reader, "e", wait=1.0)
        told = reader.focused()
        # The platform takes the focus back from the cell that went (focused
        # 0); nothing may give it to that cell or to the area.
        wrong = [e[:4] for e in reader.events if (e[0] == "focus:" or e[3] == 1) and
                 (e[5] == first_path or (area is not None and e[5] == area.path))]
        check(told and told[-1] == ("text", "Second") and not wrong,
              "after Delete cell the focus is told on the cell left (%s; wrong: %s)" % (told, wrong))
        area = reader.find("panel")
        check(area is not None and area.name == "Values, 1 row, 1 cell",
              "the area tells its new size (%r)" % (area and area.name))

        if with_orca:
            reader.pump(1.0)
            said = orca_said(orca_log)
            print("Orca said:", said, flush=True)

            def follows(*utterances):
                n = len(utterances)
                return any(tuple(said[k:k + n]) == utterances for k in range(len(said) - n + 1))
            check(follows("Values, 1 row, 2 cells panel.", "First read only text.", "78."),
                  "entering the area Orca says its name, then the first cell's caption and digits")
            check(follows("Second read only text.", "5.6."), "moving right Orca says the next cell as shown")
            check(not any("percent" in s for s in said), "Orca says no percentages")
            check(not any(s.startswith("panel") for s in said), "Orca never says a bare panel")
            check(follows("Options dialog."), "Orca announces the options dialog as a dialog")
            check(follows("Bar check box checked."), "Orca says the dialog's first control")
        if app.poll() is not None:
            check(False, "the program ran to the end (exit %s): %s" % (app.returncode, desktop.program_log(copy)))
    print("%d failed" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except DesktopError as error:
        print("FAIL", error)
        sys.exit(1)
