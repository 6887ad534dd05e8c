#!/usr/bin/python3
"""The real program as a native Wayland client of weston, read from its own Wayland traffic
(WAYLAND_DEBUG) and from the screen weston draws on a private Xvfb.

weston runs on its X11 back end, for the seat headless weston lacks: with no keyboard the window
is never activated, so it would never lock its size. Two starts: with no X server at all (the
program picks Wayland itself) and with QT_QPA_PLATFORM=wayland beside a reachable X server. Each
checks the toplevel, its locked size by the rule with the frame Qt draws (a Wayland client cannot
place itself, so no place is checked), every picture after the lock sent at that size, a typed
digit and a command seen on the screen, Qt's maximise button changing nothing (weston ends the
connection of a client that stays smaller than the maximised size it was sent), and Qt's close
button ending the program with status 0, with nothing on stderr but the protocol log.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

import weston
from design import Design
from harness import check, report, stop, wait_for, wait_until
from xvfb import start_xvfb

SCREEN = (1280, 1024)
TOOLS = ["Xvfb", "weston", "xdotool", "import"]
# Qt's Wayland plug-in before 6.4.3 can free a frame callback twice when a window closes while its
# event thread handles the callback (fixed by "Fix frame sync related to unprotected multithread
# access"); under the sanitizers' slower clock it happens at times.
CLOSE_RACE = "wl_proxy_unref: Assertion `proxy->refcount > 0' failed."
# From one button of Qt's own title bar to the next: an 18-px button and 5 px between.
QT_BUTTON_STEP = 23
# How long a key or click may take to show on the screen, or to reach the protocol log.
SHOWN = 5.0


class Log:
    """The program's WAYLAND_DEBUG lines, read again on each question."""

    def __init__(self, path):
        self.path = path

    def text(self):
        with open(self.path, errors="replace") as f:
            return f.read()

    def all(self, pattern):
        return re.findall(pattern, self.text())

    def numbers(self, pattern):
        return [tuple(int(float(v)) for v in m) for m in self.all(pattern)]


def surface_pictures(text, surface, split):
    """The sizes of the pictures attached to surface before the offset split of text, and after
    it."""
    sizes, before, after = {}, [], []
    offset = 0
    for line in text.splitlines(keepends=True):
        made = re.search(r"create_buffer\(new id (wl_buffer@\d+), \d+, (\d+), (\d+),", line)
        if made:
            sizes[made.group(1)] = (int(made.group(2)), int(made.group(3)))
        shown = re.search(rf"{surface}\.attach\((wl_buffer@\d+),", line)
        if shown and shown.group(1) in sizes:
            (before if offset < split else after).append(sizes[shown.group(1)])
        offset += len(line)
    return before, after


def pixels(env, x, y, w, h):
    """RGB triples of a rectangle of the Xvfb's screen."""
    raw = subprocess.run(["import", "-window", "root", "-crop", f"{w}x{h}+{x}+{y}", "-depth", "8",
                          "rgb:-"], env=env, capture_output=True, timeout=20, check=True).stdout
    return [tuple(raw[i:i + 3]) for i in range(0, len(raw), 3)]


def red(rgbs):
    return sum(1 for r, g, b in rgbs if r > 180 and g < 80 and b < 80)


def run_case(args, name, host_env, clients, workdir):
    design = Design(args.ui, 96)
    fields = design.fields
    errname = os.path.join(workdir, name + ".stderr")
    env = dict(clients, WAYLAND_DEBUG="1", LC_ALL="C.UTF-8")
    env.pop("QT_QPA_PLATFORM", None)
    if name == "QT_QPA_PLATFORM=wayland":
        env.update(QT_QPA_PLATFORM="wayland", DISPLAY=host_env["DISPLAY"])
    elif args.record:
        # What the window's placement was told, as its tests replay it.
        with open(args.record, "w") as f:
            f.write(f"# native-wayland at Xft.dpi 96: lock outer width "
                    f"{design.lock_width}, client height "
                    f"{design.lock_client_height}; "
                    "it places windows itself\n")
        env["KELVO_PLACEMENT_LOG"] = os.path.abspath(args.record)
    with open(errname, "w") as err:
        program = subprocess.Popen([args.program], env=env, stdout=subprocess.PIPE, stderr=err,
                                   start_new_session=True)
    log = Log(errname)
    try:
        top = wait_for("an xdg_toplevel", lambda: log.all(
            r"get_xdg_surface\(new id (xdg_surface@\d+), (wl_surface@\d+)\)"), 20)[0]
        xdg, surface = top
        toplevel = wait_for("the toplevel", lambda: log.all(
            rf"{xdg}\.get_toplevel\(new id (xdg_toplevel@\d+)\)"))[0]
        wait_for("the keyboard focus", lambda: log.all(rf"wl_keyboard@\d+\.enter\(\d+, {surface},"))
        time.sleep(0.7)
        lock_w = design.lock_width
        lock_h = design.lock_client_height
        mins = log.numbers(rf"{toplevel}\.set_min_size\((\d+), (\d+)\)")
        maxs = log.numbers(rf"{toplevel}\.set_max_size\((\d+), (\d+)\)")
        geometry = log.numbers(rf"{xdg}\.set_window_geometry\((-?\d+), (-?\d+), (\d+), (\d+)\)")
        client = mins[-1] if mins else (0, 0)
        outer = geometry[-1][2:] if geometry else (0, 0)
        # Qt draws the frame into the surface; the content's opaque region says where it starts.
        region = [r for r in log.numbers(r"wl_region@\d+\.add\((\d+), (\d+), (\d+), (\d+)\)")
                  if r[2:] == client]
        left, top_ = region[-1][:2] if region else (0, 0)
        frame = (left, outer[0] - client[0] - left, top_, outer[1] - client[1] - top_)
        print(f"# {name}: Qt's frame left {frame[0]} right {frame[1]} top {frame[2]} bottom "
              f"{frame[3]}; outer {outer[0]}x{outer[1]}; client {client[0]}x{client[1]}; "
              f"min {mins[-1:]}, max {maxs[-1:]}", flush=True)
        check(mins and maxs and mins[-1] == maxs[-1], f"{name}: min = max: {mins[-1:]} {maxs[-1:]}")
        check(outer[0] == lock_w, f"{name}: locked outer width {outer[0]} = But2's right edge + 10 "
              f"= {lock_w}, with Qt's frame {frame[0]} + {frame[1]}")
        check(client[1] == lock_h, f"{name}: locked client height {client[1]} = But3's bottom + "
              f"Panel1 + 10 = {lock_h}")
        need = max(b[0] + b[2] for b in [design.but1, design.but2, design.but3, *fields.values()])
        check(client[0] >= need, f"{name}: the client's {client[0]} px hold the controls' {need}")
        # The first picture already has the locked size, though weston activates a window only
        # once it has one.
        text = log.text()
        early, buffers = surface_pictures(text, surface, text.rfind(f"{toplevel}.set_min_size"))
        print(f"# {name}: pictures before the lock {early}, after it {sorted(set(buffers))}")
        check(not early, f"{name}: no picture before the lock: {early}")
        check(buffers and all(b == outer for b in buffers),
              f"{name}: every picture is {outer[0]}x{outer[1]}")

        # Where weston put it: the pointer, moved over its screen in steps smaller than the
        # window, enters the surface at a known point of it.
        step_x, step_y = max(1, outer[0] - 20), max(1, outer[1] - 20)
        origin = None
        motion = (rf"wl_pointer@\d+\.(?:enter\(\d+, {surface}|motion\(\d+), (-?[\d.]+), "
                  r"(-?[\d.]+)\)")
        for y in range(5, weston.OUTPUT[1], step_y):
            for x in range(5, weston.OUTPUT[0], step_x):
                mark = len(log.text())
                subprocess.run(["xdotool", "mousemove", str(x), str(y)], env=host_env, check=True)
                time.sleep(0.03)
                if re.search(motion, log.text()[mark:]):
                    # Inside; a second move, once the first has settled, says where exactly.
                    time.sleep(0.2)
                    mark = len(log.text())
                    subprocess.run(["xdotool", "mousemove", str(x + 1), str(y + 1)],
                                   env=host_env, check=True)
                    sx, sy = wait_for("the pointer's motion", lambda: re.findall(
                        motion, log.text()[mark:]))[-1]
                    origin = (x + 1 - int(float(sx)), y + 1 - int(float(sy)))
                    break
            if origin:
                break
        if not check(origin is not None, f"{name}: the pointer finds the window on weston's screen"):
            return
        content = (origin[0] + frame[0], origin[1] + frame[2])
        print(f"# {name}: weston placed the window at {origin[0]},{origin[1]}", flush=True)

        def field(name_):
            x, y, w, h = fields[name_]
            return pixels(host_env, content[0] + x + 2, content[1] + y + 2, w - 4, h - 4)

        before = {f: field(f) for f in ("MessageLength", "NotifyLength")}
        check(red(before["NotifyLength"]) == 0, f"{name}: NotifyLength shows no red at start")
        # The first activation selected MessageLength's text: a digit replaces it.
        subprocess.run(["xdotool", "type", "7"], env=host_env, check=True)
        changed = wait_until(lambda: field("MessageLength") != before["MessageLength"], SHOWN)
        check(changed, f"{name}: typing 7 changes the focused MessageLength")
        bx = content[0] + design.but1[0] + design.but1[2] // 2
        by = content[1] + design.but1[1] + design.but1[3] // 2
        subprocess.run(["xdotool", "mousemove", str(bx), str(by), "click", "1"], env=host_env,
                       check=True)
        wait_until(lambda: red(field("NotifyLength")) > 10, SHOWN)
        after = field("NotifyLength")
        check(after != before["NotifyLength"] and red(after) > 10,
              f"{name}: But1 writes its answer in red into NotifyLength ({red(after)} red pixels)")
        check(all(red(field(f)) == 0 for f in ("ChannelsCount", "AbonentsCount")),
              f"{name}: and into no other field")

        # Qt's maximise button, left of its close button at the right of its title bar.
        button_y = origin[1] + frame[2] // 2
        mark = len(log.text())
        subprocess.run(["xdotool", "mousemove", str(origin[0] + outer[0] - 17 - QT_BUTTON_STEP),
                        str(button_y), "click", "1"], env=host_env, check=True)
        asked = wait_until(lambda: re.search(rf"{toplevel}\.set_maximized\(\)", log.text()[mark:]),
                           SHOWN)
        time.sleep(0.5)
        check(asked and program.poll() is None,
              f"{name}: Qt's maximise button, asked (set_maximized sent: {bool(asked)}), leaves "
              f"the program running: {program.poll()}")
        since = re.findall(rf"{xdg}\.set_window_geometry\(-?\d+, -?\d+, (\d+), (\d+)\)",
                           log.text()[mark:])
        stretched = [g for g in since if (int(g[0]), int(g[1])) != outer]
        _, later = surface_pictures(log.text(), surface, mark)
        check(not stretched and all(b == outer for b in later),
              f"{name}: maximising changes neither the window's size nor its pictures' "
              f"{sorted(set(later))}: {stretched}")

        # Qt's close button.
        subprocess.run(["xdotool", "mousemove", str(origin[0] + outer[0] - 17), str(button_y),
                        "click", "1"], env=host_env, check=True)
        try:
            status = program.wait(timeout=5)
        except subprocess.TimeoutExpired:
            status = None
        stray = [line for line in log.text().splitlines() if line and not line.startswith("[")]
        if args.sanitized and status == -6 and len(stray) == 1 and stray[0].endswith(CLOSE_RACE):
            print(f"# {name}: Qt's close race (Qt before 6.4.3) ended the program: {stray[0]}")
            status, stray = 0, []
        check(status == 0, f"{name}: Qt's close button ends the program with status 0: {status}")
        check(not stray, f"{name}: nothing on stderr but the protocol log: {stray[:5]}")
    finally:
        stop(program)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--ui", required=True, help="the form definition")
    parser.add_argument("--sanitized", action="store_true",
                        help="the program is built with the sanitizers: Qt's close race is known")
    parser.add_argument("--record", help="the placement's events of the first start, to this file")
    args = parser.parse_args()
    missing = [t for t in TOOLS if not shutil.which(t)]
    plugin = "/usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqwayland-generic.so"
    if not os.path.exists(plugin):
        missing.append("qt6-wayland")
    if missing:
        print("FAIL missing:", " ".join(missing), "(scripts/test.sh installs them)")
        return 1
    with tempfile.TemporaryDirectory() as workdir:
        xvfb = None
        try:
            xvfb, display = start_xvfb(os.path.join(workdir, "xvfb.log"),
                                       f"{SCREEN[0]}x{SCREEN[1]}x24")
            host_env = dict(os.environ, DISPLAY=display)
            for name in ("no X server", "QT_QPA_PLATFORM=wayland"):
                # A weston of its own for each start: a fresh seat and a fresh place.
                with weston.weston(display, workdir) as clients:
                    run_case(args, name, host_env, clients, workdir)
        except RuntimeError as e:
            check(False, str(e))
        finally:
            if xvfb:
                stop(xvfb)
        return report(workdir)


if __name__ == "__main__":
    sys.exit(main())
