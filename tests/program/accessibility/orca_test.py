#!/usr/bin/python3
"""A blind operator's whole job with the real Orca, read from what Orca says.

Run by orca_run.sh inside a private X server, window manager, buses and speech-dispatcher. For
each keyboard layout it starts Orca from its Python package with a settings folder of its own and
its debug log written line by line, starts the program, sends keys with xdotool, waits after each
key until Orca has been quiet, and checks the "SPEECH OUTPUT" lines it logged since the key.
Every step, its keys and what Orca said go to the transcript (--transcript FILE).
"""

import argparse
import os
import re
import subprocess
import sys
import time

from design import CAPTION
from harness import check, report, run, wait_until

ORCA_START = r"""
import sys
from orca import debug
debug.debugLevel = debug.LEVEL_INFO
debug.eventDebugLevel = debug.LEVEL_OFF
debug.debugFile = open(sys.argv[1], "w", buffering=1)
from orca import orca, settings
laptop = int(sys.argv[3]) == settings.GENERAL_KEYBOARD_LAYOUT_LAPTOP
manager = orca.getSettingsManager()
manager.activate(sys.argv[2], {
    "keyboardLayout": int(sys.argv[3]),
    # What Orca's preferences set with the layout: its modifier, Caps Lock on a laptop.
    "orcaModifierKeys": settings.LAPTOP_MODIFIER_KEYS if laptop else settings.DESKTOP_MODIFIER_KEYS,
    "enableMouseReview": True,
    "enableSpeech": True,
    "speechServerFactory": "orca.speechdispatcherfactory",
})
sys.path.insert(0, manager.getPrefsDir())
sys.exit(orca.main())
"""

BUT1 = "Рассчитать время  оповещения"
BUT2 = "Рассчитать количество каналов"
BUT3 = "Рассчитать количество абонентов"
EXIT = "Выход"

# caption, text at start, unit shown, unit as said in the description, range
FIELDS = {
    "RingLength": ("Время дозвона до абонента", "30", "сек.", "в секундах", (1, 120)),
    "MessageLength": ("Длительность сообщения", "15", "сек.", "в секундах", (1, 120)),
    "AbonentsCount": ("Количество абонентов", "100", "", "", (1, 10000)),
    "ChannelsCount": ("Количество каналов", "4", "", "", (1, 36)),
    "NotifyLength": ("Время оповещения", "5", "мин.", "в минутах", (1, 3650)),
}
# The window's lines in flat review, top to bottom, by how each begins.
LINES = ["Время дозвона до абонента", "Длительность сообщения", "Количество абонентов",
         "Количество каналов", "Время оповещения", BUT1, BUT2, BUT3, EXIT]
# A field is said in two parts; the range comes last.
def range_said(u):
    return bool(re.search(r"от \d+ до \d+", u))


TAB_ORDER = ["MessageLength", "ChannelsCount", "NotifyLength", "AbonentsCount", "RingLength"]
CHATTER = ["Текст не выделен", "выделен"]

# The commands Orca offers in each layout, as xdotool keys.
LAYOUTS = {
    "desktop": {
        "number": 1,
        "previous line": "KP_Home",
        "current line": "KP_Up",
        "next line": "KP_Page_Up",
        "click": "KP_Divide",
        "where am I": "KP_Enter",
        "title": "Insert+KP_Enter",
    },
    "laptop": {
        "number": 2,
        "previous line": "Caps_Lock+u",
        "current line": "Caps_Lock+i",
        "next line": "Caps_Lock+o",
        "click": "Caps_Lock+7",
        "where am I": "Caps_Lock+Return",
        "title": "Caps_Lock+slash",
    },
}

QUIET_S = 0.5  # Orca has said all it will once its log has been still this long
KEY_BOUND_S = 8.0  # and never waits longer than this for one key

transcript = []


SPEECH = re.compile(r"SPEECH OUTPUT: '(.*?)'(?: ?\[?\{.*)?$")


class Log:
    """Orca's debug log, read as it grows."""

    def __init__(self, path):
        self.path = path
        self.offset = 0

    def read_new(self):
        try:
            with open(self.path, encoding="utf-8", errors="replace") as f:
                f.seek(self.offset)
                data = f.read()
        except FileNotFoundError:
            return []
        # Only whole lines; a half-written one is read next time.
        end = data.rfind("\n") + 1
        self.offset += len(data[:end].encode("utf-8"))
        return data[:end].splitlines()

    def quiet(self, bound=KEY_BOUND_S, quiet=QUIET_S, first=None):
        """Lines logged until the log has been still for `quiet` seconds (at most `bound`)."""
        lines = []
        last = time.monotonic()

        def still():
            nonlocal last
            new = self.read_new()
            now = time.monotonic()
            if new:
                lines.extend(new)
                last = now
            if first is not None and not any(first(s) for s in speech_of(lines)):
                return False  # still waiting for what must come first
            return now - last >= quiet
        wait_until(still, bound)
        return lines


def speech_of(lines):
    out = []
    for line in lines:
        m = SPEECH.search(line)
        if m:
            out.append(m.group(1))
    return out


def xdotool(*args):
    run("xdotool", *args)


class Session:
    """One layout: an Orca of its own and the program."""

    def __init__(self, layout, program, work):
        self.layout = layout
        self.keys = LAYOUTS[layout]
        self.work = work
        self.logpath = os.path.join(work, f"orca-{layout}.log")
        prefs = os.path.join(work, f"orca-prefs-{layout}")
        os.makedirs(prefs, exist_ok=True)
        self.orca = subprocess.Popen(
            ["/usr/bin/python3", "-c", ORCA_START, self.logpath, prefs, str(self.keys["number"])],
            stdout=open(os.path.join(work, f"orca-{layout}.out"), "w"),
            stderr=subprocess.STDOUT)
        self.log = Log(self.logpath)
        # Orca is ready once it listens to the registry's events and has said its greeting.
        lines = []

        def listening():
            lines.extend(self.log.read_new())
            return any("ORCA: Starting ATSPI registry" in line for line in lines)
        check(wait_until(listening, 30, step=0.1), f"[{layout}] Orca starts")
        self.log.quiet(bound=10, quiet=1.0)
        self.program = subprocess.Popen([program])

    def step(self, name, keys, first=None, text=None, bound=KEY_BOUND_S):
        """Sends keys (a list of xdotool key names, or None) and returns what Orca said."""
        self.log.read_new()
        if keys:
            for k in keys:
                xdotool("key", k)
                time.sleep(0.15)
        if text is not None:
            xdotool("type", "--delay", "120", "--", text)
        said = speech_of(self.log.quiet(first=first, bound=bound))
        shown = " ".join(keys or []) + (f" type {text!r}" if text is not None else "")
        transcript.append((self.layout, name, shown, said))
        print(f"     [{self.layout}] {name}: {shown} -> {said}", flush=True)
        return said

    def stop(self):
        if self.program.poll() is None:
            self.program.kill()
            self.program.wait()
        self.orca.terminate()
        try:
            self.orca.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.orca.kill()
            self.orca.wait()


def joined(said):
    return " | ".join(said)


def heard_field_once(said, name, value=None):
    """The operator heard the field once: caption, value, unit, role and range."""
    caption, start, _, unit, (low, high) = FIELDS[name]
    value = start if value is None else value
    all_said = joined(said)
    return (all_said.count(caption) == 1
            and re.search(re.escape(caption) + r":? " + re.escape(value) + r"\b", all_said)
            and all_said.count(f"от {low} до {high}") == 1
            and (not unit or all_said.count(unit) == 1)
            and all_said.count("кнопка вращения") == 1)


def run_layout(layout, program, work):
    s = Session(layout, program, work)
    k = s.keys
    tag = f"[{layout}]"
    try:
        if os.environ.get("ORCA_TEST_EXPLORE"):
            exec(os.environ["ORCA_TEST_EXPLORE"], dict(s=s, k=k))
            return
        # A loaded machine may take a while to start the program and Orca to read it.
        said = s.step("start: the window takes the focus", None, first=range_said, bound=40)
        check(any(CAPTION in u and "рамка" in u for u in said) or
              any(CAPTION in u for u in said) and any("рамка" in u for u in said),
              f"{tag} at start Orca says the title with its role ({said})")
        check(heard_field_once(said, "MessageLength"),
              f"{tag} at start the first field is heard once with caption, value, unit, range")

        for name in TAB_ORDER[1:] + TAB_ORDER[:1]:
            said = s.step(f"Tab to {name}", ["Tab"], first=range_said)
            check(heard_field_once(said, name),
                  f"{tag} Tab into {name}: caption, value, unit, role, range once ({said})")
            check(not any(c in joined(said) for c in CHATTER),
                  f"{tag} Tab into {name}: no selection chatter")

        said = s.step("Tab to ChannelsCount", ["Tab"], first=range_said)
        check(heard_field_once(said, "ChannelsCount"), f"{tag} Tab round to ChannelsCount")
        said = s.step("where am I", [k["where am I"]], first=range_said)
        check(heard_field_once(said, "ChannelsCount"),
              f"{tag} Where am I: caption, value, unit, range once ({said})")

        said = s.step("Up", ["Up"])
        check("5" in said, f"{tag} Up speaks the new value 5 ({said})")
        said = s.step("Down", ["Down"])
        check("4" in said, f"{tag} Down speaks the new value 4 ({said})")
        said = s.step("type 8 over the selected value", ["ctrl+a"], text="8")
        check(any("8" in u for u in said), f"{tag} typing speaks what is typed ({said})")

        def to_line(wanted):
            """Flat review to the line that says `wanted`, from the line it is on: a line at a
            time, so that a key that reaches the program as well does no harm (under load Qt
            stops waiting for Orca and hands the key on)."""
            said = s.step("flat review: current line", [k["current line"]], first=a_line)
            for _ in range(len(LINES) + 2):
                here = line_of(said)
                if here == wanted:
                    return True
                if here is None:
                    return False
                direction = "next line" if LINES.index(wanted) > LINES.index(here) else "previous line"
                said = s.step(f"flat review: {direction}", [k[direction]], first=a_line)
            return line_of(said) == wanted

        # The commands from a field that none of them writes, with ChannelsCount 8 as typed.
        said = s.step("Shift+Tab to MessageLength", ["shift+Tab"],
                      first=range_said)
        check(heard_field_once(said, "MessageLength"), f"{tag} Shift+Tab back to MessageLength")
        for button, target in ((BUT1, "NotifyLength"), (BUT2, "ChannelsCount"),
                               (BUT3, "AbonentsCount")):
            check(to_line(button), f"{tag} flat review reaches {button!r}")
            caption, _, unit, _, _ = FIELDS[target]
            said = s.step(f"click {button}", [k["click"]], first=lambda u: caption in u)
            # What the field holds now: a key handed on to the program may have changed a value.
            answer = text_of(s.program.pid, caption)
            heard = f"{caption}: {answer}" + (f" {unit}" if unit else "")
            check(joined(said).count(heard) == 1 and joined(said).count(caption) == 1,
                  f"{tag} the answer is announced once: {heard!r} ({said})")
            said = s.step("where am I: the focus stayed", [k["where am I"]])
            check(any("Длительность сообщения" in u for u in said),
                  f"{tag} the focus stayed in MessageLength ({said})")

        # The silent guard: a zero typed into the channels divides by zero; nothing is written.
        s.step("Tab to ChannelsCount", ["Tab"], first=range_said)
        s.step("type 0 into ChannelsCount", ["ctrl+a"], text="0")
        check(to_line(BUT1), f"{tag} flat review reaches {BUT1!r} again")
        before = text_of(s.program.pid, "Время оповещения")
        check(text_of(s.program.pid, "Количество каналов") == "0", f"{tag} ChannelsCount holds 0")
        # Orca says the button as its click moves the pointer there: the click has been made.
        said = s.step(f"click {BUT1} with 0 channels", [k["click"]], first=lambda u: BUT1 in u)
        check(not any("Время оповещения" in u for u in said)
              and text_of(s.program.pid, "Время оповещения") == before,
              f"{tag} a failed command writes nothing and says nothing of it ({said})")
        s.step("type 4 into ChannelsCount", ["ctrl+a"], text="4")

        # The button Orca clicked last comes last: Orca keeps quiet over what it said last.
        for role, name in (("label", "Время оповещения:"), ("spin button", "Количество абонентов"),
                           ("push button", BUT2), ("push button", BUT3), ("push button", EXIT),
                           ("push button", BUT1)):
            x, y = centre_of(s.program.pid, role, name)
            said = mouse_step(s, name, x, y)
            check(any(name in u for u in said), f"{tag} mouse review over {name!r} ({said})")

        said = s.step("read the window title", [k["title"]], first=lambda u: CAPTION in u)
        check(any(CAPTION in u for u in said), f"{tag} the title command says the title ({said})")

        check(to_line(EXIT), f"{tag} flat review reaches {EXIT!r}")
        s.step(f"click {EXIT}", [k["click"]])
        try:
            status = s.program.wait(timeout=15)
        except subprocess.TimeoutExpired:
            status = None
        check(status == 0, f"{tag} the exit through flat review ends the program with 0 ({status})")
    finally:
        s.stop()


def mouse_step(s, name, x, y):
    # From off the window, so that the move is news to Orca wherever its last click left it.
    xdotool("mousemove", "5", "1000")
    time.sleep(0.3)
    s.log.read_new()
    xdotool("mousemove", str(x), str(y))
    said = speech_of(s.log.quiet(first=lambda u: name in u, bound=5))
    transcript.append((s.layout, f"mouse over {name}", f"mousemove {x} {y}", said))
    print(f"     [{s.layout}] mouse over {name}: -> {said}", flush=True)
    return said


def line_of(said):
    """Which line of the window flat review says."""
    for u in said:
        for line in LINES:
            if u.startswith(line):
                return line
    return None


def a_line(u):
    return line_of([u]) is not None


def text_of(pid, name):
    """The text of the spin button of that name, read through AT-SPI."""
    node = find(pid, "spin button", name)
    return node.queryText().getText(0, -1) if node else None


def centre_of(pid, role, name):
    """The centre on the screen of the object of that role and name, read through AT-SPI."""
    node = find(pid, role, name)
    if node is None:
        return 0, 0
    import pyatspi
    e = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return e.x + e.width // 2, e.y + e.height // 2


def find(pid, role, name):
    import pyatspi
    for app in pyatspi.Registry.getDesktop(0):
        if app is None or app.get_process_id() != pid:
            continue
        stack = [app]
        while stack:
            node = stack.pop()
            for child in node:
                if child is None:
                    continue
                if child.getRoleName() == role and child.name == name:
                    return child
                stack.append(child)
    return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--transcript")
    parser.add_argument("layouts", nargs="*", default=["desktop", "laptop"])
    args = parser.parse_args()
    for layout in args.layouts or ["desktop", "laptop"]:
        run_layout(layout, args.program, args.work)
    if args.transcript:
        with open(args.transcript, "w", encoding="utf-8") as f:
            f.write("| layout | step | keys | Orca said |\n|---|---|---|---|\n")
            for layout, name, keys, said in transcript:
                f.write(f"| {layout} | {name} | `{keys}` | {' / '.join(said) or '(nothing)'} |\n")
    return report()


if __name__ == "__main__":
    sys.exit(main())
