#!/usr/bin/python3
"""Drives the real calculator as a screen reader does, through AT-SPI (pyatspi).

Run by run.sh inside a private X server, session bus and accessibility bus. Finds every control
by role and name, reads values, ranges, texts and relations, presses the buttons by their action
and reads the answers back, steps the fields, and ends the program through the exit button.
"""

import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

from harness import check, report, wait_until

HINTS = {
    "Рассчитать время  оповещения": "Рассчитать, сколько времени необходимо для оповещения "
    "указанного количества абонентов по указанному количеству каналов",
    "Рассчитать количество каналов": "Рассчитать, сколько необходимо каналов для оповещения "
    "указанного количества абонентов за указанное время",
    "Рассчитать количество абонентов": "Рассчитать, сколько абонентов можно оповестить за "
    "указанное время по указанному количеству каналов",
    "Выход": "",
}
RING = "Время дозвона до абонента"
MESSAGE = "Длительность сообщения"
ABONENTS = "Количество абонентов"
CHANNELS = "Количество каналов"
NOTIFY = "Время оповещения"
# name: (text at start, minimum, maximum, description, the labels that are labels for it)
FIELDS = {
    RING: ("30", 1, 120, "в секундах, от 1 до 120", {"Время дозвона до абонента:", "сек."}),
    MESSAGE: ("15", 1, 120, "в секундах, от 1 до 120", {"Длительность сообщения:", "сек."}),
    ABONENTS: ("100", 1, 10000, "от 1 до 10000", {"Количество абонентов:"}),
    CHANNELS: ("4", 1, 36, "от 1 до 36", {"Количество каналов:"}),
    NOTIFY: ("5", 1, 3650, "в минутах, от 1 до 3650", {"Время оповещения:", "мин."}),
}
# What a command's answer is announced as, by the field it writes.
ANNOUNCED = {NOTIFY: "Время оповещения: {} мин.", CHANNELS: "Количество каналов: {}",
             ABONENTS: "Количество абонентов: {}"}
BUT1, BUT2, BUT3 = list(HINTS)[:3]

def pump(seconds):
    """Lets AT-SPI deliver what is pending (events arrive on GLib's main context)."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if not context.iteration(False):
            time.sleep(0.01)


def find_application(pid, timeout):
    def listed():
        return next((app for app in pyatspi.Registry.getDesktop(0)
                     if app is not None and app.get_process_id() == pid and app.childCount > 0),
                    None)
    return wait_until(listed, timeout, step=0.1)


def descendants(node):
    for child in node:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def states(node):
    return set(node.getState().getStates())


def related(node, relation):
    names = set()
    for r in node.getRelationSet():
        if r.getRelationType() == relation:
            names |= {r.getTarget(i).name for i in range(r.getNTargets())}
    return names


def actions(node):
    a = node.queryAction()
    return [a.getName(i) for i in range(a.nActions)]


def do_action(node, name):
    a = node.queryAction()
    return a.doAction(actions(node).index(name))


def reference(button, r, m, a, c, n):
    """The three commands: rounded to nearest, ties to even, clamped into the target's range."""
    if button == BUT1:
        q, target = (r + m) * a / c / 60, NOTIFY
    elif button == BUT2:
        q, target = (r + m) * a / (n * 60), CHANNELS
    else:
        q, target = (n * 60) * c / (r + m), ABONENTS
    _, low, high, _, _ = FIELDS[target]
    return target, min(max(round(q), low), high)


def main():
    program = sys.argv[1]
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
    env.pop("QT_ACCESSIBILITY", None)
    proc = subprocess.Popen([program], env=env)
    try:
        return drive(proc)
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()


def drive(proc):
    app = find_application(proc.pid, 30)
    check(app is not None, "the program is listed on the accessibility bus")
    if app is None:
        return
    changes = []
    listener = lambda event: changes.append(event.source.name)  # noqa: E731
    pyatspi.Registry.registerEventListener(listener, "object:property-change:accessible-value")
    shown = []

    def on_showing(event):
        if event.detail1 and event.source.getRoleName() == "notification":
            shown.append(event.source.name)
    pyatspi.Registry.registerEventListener(on_showing, "object:state-changed:showing")

    frames = [o for o in app if o is not None]
    check([(o.getRoleName(), o.name) for o in frames] == [("frame", "Расчет параметров оповещения KELVO")],
          f"the window is a frame named by its title ({[(o.getRoleName(), o.name) for o in frames]})")

    nodes = list(descendants(app))
    by_role = lambda role, name: [o for o in nodes if o.getRoleName() == role and o.name == name]  # noqa: E731
    buttons = {}
    for name, hint in HINTS.items():
        found = by_role("push button", name)
        check(len(found) == 1, f"one push button named {name!r}")
        if not found:
            continue
        b = buttons[name] = found[0]
        print(f"     push button {name!r}: description {b.description!r}, actions {actions(b)}")
        check(b.description == hint, f"{name!r} is described by its hint")
        check(actions(b) == ["Press"], f"{name!r} has exactly the action Press")
        check(pyatspi.STATE_FOCUSABLE not in states(b), f"{name!r} cannot take the focus")
    fields = {}
    for name, (text, low, high, description, labels) in FIELDS.items():
        found = by_role("spin button", name)
        check(len(found) == 1, f"one spin button named {name!r}")
        if not found:
            continue
        f = fields[name] = found[0]
        v = f.queryValue()
        t = f.queryText()
        labelled_by = related(f, pyatspi.RELATION_LABELLED_BY)
        print(f"     spin button {name!r}: value {v.currentValue} in {v.minimumValue}.."
              f"{v.maximumValue} step {v.minimumIncrement}, text {t.getText(0, -1)!r}, "
              f"actions {actions(f)}, labelled by {sorted(labelled_by)}")
        check((v.currentValue, v.minimumValue, v.maximumValue) == (int(text), low, high),
              f"{name!r} has the value {text} in {low}..{high}")
        check(t.getText(0, -1) == text and t.characterCount == len(text),
              f"{name!r} has the text {text!r}")
        check({"Increase", "Decrease"} <= set(actions(f)), f"{name!r} can be increased and decreased")
        check(f.description == description, f"{name!r} is described as {description!r}")
        # Orca would say a labelled-by relation and then the name: the caption twice.
        check(labelled_by == set(), f"{name!r} claims no labelled-by relation")
        for label in labels:
            check(any(name in related(o, pyatspi.RELATION_LABEL_FOR) for o in by_role("label", label)),
                  f"a label {label!r} is the label for {name!r}")
    if len(buttons) != len(HINTS) or len(fields) != len(FIELDS):
        return

    # The hit test at each control's centre, asked of the window as a screen reader asks.
    for name, obj in list(buttons.items()) + list(fields.items()):
        e = obj.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        x, y = e.x + e.width // 2, e.y + e.height // 2
        hit = frames[0].queryComponent().getAccessibleAtPoint(x, y, pyatspi.DESKTOP_COORDS)
        got = (hit.getRoleName(), hit.name) if hit is not None else None
        check(got == (obj.getRoleName(), name), f"the object at the centre of {name!r} is it ({got})")

    focused = lambda: [n for n, f in fields.items() if pyatspi.STATE_FOCUSED in states(f)]  # noqa: E731
    wait_until(lambda: focused() == [MESSAGE], 10, step=0.1, idle=pump)
    check(focused() == [MESSAGE], "the message length has the focus after the first activation")

    def value(name):
        return fields[name].queryValue().currentValue

    def settle(expected_changes):
        wait_until(lambda: len(changes) >= expected_changes, 10, idle=pump)
        pump(0.3)  # anything more that was sent arrives by now

    def press(button, literal=None):
        r, m, a, c, n = (value(x) for x in (RING, MESSAGE, ABONENTS, CHANNELS, NOTIFY))
        target, expected = reference(button, r, m, a, c, n)
        before = value(target)
        del changes[:]
        del shown[:]
        do_action(buttons[button], "Press")
        settle(1 if expected != before else 0)
        wait_until(lambda: shown, 5, idle=pump)
        got = value(target)
        print(f"     Press {button!r} with R {r:g} M {m:g} A {a:g} C {c:g} N {n:g}: "
              f"{target!r} reads {got:g}, text {fields[target].queryText().getText(0, -1)!r}")
        check(got == expected, f"Press on {button!r} writes {expected} into {target!r}")
        if literal is not None:
            check(got == literal, f"... which is {literal}, as the start values give")
        check(fields[target].queryText().getText(0, -1) == str(expected),
              f"{target!r} shows {expected}")
        check(changes == ([target] if expected != before else []),
              f"{target!r} announced its new value once ({changes})")
        check(shown == [ANNOUNCED[target].format(expected)],
              f"{target!r} announced {ANNOUNCED[target].format(expected)!r} once ({shown})")
        check(focused() == [MESSAGE], f"Press on {button!r} left the focus where it was")

    def set_value(name, x):
        fields[name].queryValue().currentValue = x
        settle(1)
        check(value(name) == x, f"{name!r} takes the value {x} from the screen reader")

    press(BUT1, 19)
    set_value(NOTIFY, 5)
    press(BUT2, 15)
    set_value(CHANNELS, 4)
    press(BUT3, 27)

    def step(name, action, expected, announced):
        del changes[:]
        do_action(fields[name], action)
        settle(1 if announced else 0)
        check(value(name) == expected and fields[name].queryText().getText(0, -1) == str(expected),
              f"{action} on {name!r} gives {expected}")
        check(changes == ([name] if announced else []),
              f"... announced {'once' if announced else 'nothing'} ({changes})")

    step(RING, "Increase", 31, True)
    step(RING, "Decrease", 30, True)
    step(RING, "Decrease", 29, True)
    set_value(RING, 120)
    step(RING, "Increase", 120, False)
    set_value(RING, 1)
    step(RING, "Decrease", 1, False)

    # The exit button last: the program may end before its answer to the press reaches us.
    try:
        do_action(buttons["Выход"], "Press")
    except Exception as error:  # noqa: BLE001
        print(f"     Press on 'Выход' got no answer: {error}")
    try:
        status = proc.wait(timeout=20)
    except subprocess.TimeoutExpired:
        status = None
    check(status == 0, f"Press on 'Выход' ends the program with status 0 (got {status})")


if __name__ == "__main__":
    main()
    sys.exit(report())
