#!/usr/bin/python3
"""A screen reader's view of one program, for the tests: reads the program's accessibility tree and the events
it sends over the accessibility bus (AT-SPI, through pyatspi), as Orca does.

Started with the program's process id. Speaks JSON, one object a line: a command on standard input, its answer
on standard output. The program is found on the bus by its process id; every object is addressed by its path of
child indexes from the program's root.

Commands ("cmd"):
  ready                    the program is on the bus: {"ok": true}
  tree                     every object: {"tree": node}, a node being {"role", "name", "description", "states",
                           "path", "children", and "value", "min", "max", "actions", "text", "caret", "links"
                           where the object has them}
  focus                    the object that has the focus, as a screen reader follows it (the source of the
                           last focus event), as a node without children
  node {"path", "deep"}    one object (with its children when deep)
  events                   the events received since the last "events": {"events": [{"type", "detail1",
                           "detail2", "data", "role", "name", "path"}]}
  do {"path", "action"}    runs the object's action of that name: {"done": bool}
  caret {"path", "offset"} moves the caret of a text: {"done": bool}
  quit
"""
import json
import sys

import pyatspi
from gi.repository import Atspi, GLib

EVENTS = [
    "object:state-changed",
    "focus:",
    "object:property-change:accessible-name",
    "object:property-change:accessible-description",
    "object:property-change:accessible-value",
    "object:value-changed",
    "object:text-caret-moved",
    "object:text-changed",
    "object:children-changed",
    "window:activate",
    "window:create",
]

pid = int(sys.argv[1])
received = []
last_focus = None  # the source of the last focus event


def program():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except GLib.Error:
            pass
    return None


def path_of(obj):
    path = []
    try:
        while obj is not None and obj.getRole() != pyatspi.ROLE_APPLICATION:
            path.append(obj.getIndexInParent())
            obj = obj.parent
    except GLib.Error:
        return None
    return list(reversed(path))


def at(path):
    obj = program()
    for index in path:
        obj = obj.getChildAtIndex(index)
    return obj


def node(obj, path, deep):
    states = obj.getState()
    n = {
        "role": obj.getRoleName(),
        "name": obj.name,
        "description": obj.description,
        "states": sorted(pyatspi.stateToString(s) for s in states.getStates()),
        "path": path,
    }
    try:
        value = obj.queryValue()
        n["value"], n["min"], n["max"] = value.currentValue, value.minimumValue, value.maximumValue
    except NotImplementedError:
        pass
    try:
        action = obj.queryAction()
        n["actions"] = [action.getName(i) for i in range(action.nActions)]
    except NotImplementedError:
        pass
    try:
        text = obj.queryText()
        n["text"] = text.getText(0, -1)
        n["caret"] = text.caretOffset
    except NotImplementedError:
        pass
    try:
        hypertext = obj.queryHypertext()
        n["links"] = [hypertext.getLink(i).getURI(0) for i in range(hypertext.getNLinks())]
    except NotImplementedError:
        pass
    if deep:
        n["children"] = [node(obj.getChildAtIndex(i), path + [i], True) for i in range(obj.childCount)]
    return n


def focused(obj, path):
    """The first object with the focused state, in reading order."""
    if obj.getState().contains(pyatspi.STATE_FOCUSED):
        return obj, path
    for i in range(obj.childCount):
        found = focused(obj.getChildAtIndex(i), path + [i])
        if found:
            return found
    return None


def on_event(event):
    global last_focus
    try:
        if event.host_application is None or event.host_application.get_process_id() != pid:
            return
    except GLib.Error:
        return
    data = event.any_data
    if not isinstance(data, (str, int, float, bool, type(None))):
        data = None  # an object (Qt sends the source itself with a changed description)
    # The source is read now, while it stands as the event left it.
    try:
        role, name, description = event.source.getRoleName(), event.source.name, event.source.description
    except GLib.Error:
        role, name, description = None, None, None
    if event.type == "object:state-changed:focused" and event.detail1 == 1:
        last_focus = event.source
    received.append({"type": event.type, "detail1": event.detail1, "detail2": event.detail2, "data": data,
                     "role": role, "name": name, "description": description,
                     "path": path_of(event.source)})


def answer(command):
    global received
    cmd = command.get("cmd")
    if cmd == "ready":
        return {"ok": program() is not None}
    if cmd == "tree":
        app = program()
        return {"tree": {"role": "application", "name": app.name, "path": [],
                         "children": [node(app.getChildAtIndex(i), [i], True) for i in range(app.childCount)]}}
    if cmd == "focus":
        # As a screen reader follows it: the object of the last focus event, while it still has the focus.
        if last_focus is not None:
            try:
                if last_focus.getState().contains(pyatspi.STATE_FOCUSED):
                    path = path_of(last_focus)
                    if path is not None:
                        return {"focus": node(last_focus, path, False)}
            except GLib.Error:
                pass
        found = focused(program(), [])
        return {"focus": node(found[0], found[1], False) if found else None}
    if cmd == "node":
        return {"node": node(at(command["path"]), command["path"], command.get("deep", False))}
    if cmd == "events":
        events, received = received, []
        return {"events": events}
    if cmd == "do":
        obj = at(command["path"])
        action = obj.queryAction()
        for i in range(action.nActions):
            if action.getName(i) == command["action"]:
                return {"done": bool(action.doAction(i))}
        return {"done": False}
    if cmd == "caret":
        return {"done": bool(at(command["path"]).queryText().setCaretOffset(command["offset"]))}
    return {"error": "unknown command " + str(cmd)}


def on_input(source, condition):
    line = sys.stdin.readline()
    if not line or json.loads(line).get("cmd") == "quit":
        loop.quit()
        return False
    try:
        reply = answer(json.loads(line))
    except Exception as e:  # the test hears what went wrong, and the reader goes on
        reply = {"error": "%s: %s" % (type(e).__name__, e)}
    sys.stdout.write(json.dumps(reply, ensure_ascii=False) + "\n")
    sys.stdout.flush()
    return True


# The program answers between the test's steps: a call may wait for it longer than the usual 0.8 s.
Atspi.set_timeout(20000, 20000)
pyatspi.Registry.registerEventListener(on_event, *EVENTS)
loop = GLib.MainLoop()
GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP, on_input)
sys.stdout.write(json.dumps({"listening": True}) + "\n")
sys.stdout.flush()
loop.run()
