"""What a screen reader finds in the running program, read over AT-SPI.

    a11y_read.py description NAME   the description of the window named NAME
    a11y_read.py named NAME         "yes" once an object named NAME shows
    a11y_read.py fields COUNT       name<TAB>text of the shown entry fields,
                                    once there are COUNT of them
    a11y_read.py alert              name<TAB>description of the shown alert

Each waits (at most 15 s) for what it reads to appear; prints nothing and
ends with status 1 when it does not.
"""
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

PROGRAM = "tallivar"


def application():
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_name() == PROGRAM:
            return app
    return None


def walk(node, depth=0):
    if node is None or depth > 40:
        return
    yield node
    for i in range(node.get_child_count()):
        yield from walk(node.get_child_at_index(i), depth + 1)


def showing(node):
    states = node.get_state_set()
    return states.contains(Atspi.StateType.SHOWING)


def text_of(node):
    count = Atspi.Text.get_character_count(node)
    return Atspi.Text.get_text(node, 0, count)


def read(what, argument):
    app = application()
    if app is None:
        return None
    nodes = [n for n in walk(app) if showing(n)]
    if what == "description":
        for n in nodes:
            if n.get_name() == argument:
                return n.get_description() or None
    elif what == "named":
        return "yes" if any(n.get_name() == argument for n in nodes) else None
    elif what == "fields":
        roles = (Atspi.Role.TEXT, Atspi.Role.ENTRY)
        fields = [f"{n.get_name()}\t{text_of(n)}" for n in nodes if n.get_role() in roles]
        return "\n".join(fields) if len(fields) == int(argument) else None
    elif what == "alert":
        for n in nodes:
            if n.get_role() == Atspi.Role.ALERT:
                return f"{n.get_name()}\t{n.get_description()}"
    return None


def main():
    what = sys.argv[1]
    argument = sys.argv[2] if len(sys.argv) > 2 else ""
    deadline = time.monotonic() + 15
    while time.monotonic() < deadline:
        try:
            found = read(what, argument)
        except gi.repository.GLib.Error:
            found = None
        if found:
            print(found)
            return 0
        time.sleep(0.2)
    return 1


if __name__ == "__main__":
    sys.exit(main())
