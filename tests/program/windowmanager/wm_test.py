#!/usr/bin/python3
"""The real program on X11 under a real window manager, checked from the X server's side.

Starts a private Xvfb at the given Xft.dpi, the manager, then the program, and checks the
window's place, frame, size lock, first activation, a command, hints, the manager's actions
and its close box. Any tool missing is a failure: a skipped check would pass unseen.
"""

import argparse
import math
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ET

import weston

CAPTION = "Расчет параметров оповещения KELVO"
SCREEN = (1280, 1024)
TOOLS = ["Xvfb", "xrdb", "xprop", "xwininfo", "wmctrl", "xdotool", "xclip", "xlogo"]
MANAGERS = {
    "openbox": ["openbox"],
    # metacity wants a session bus of its own.
    "metacity": ["dbus-run-session", "--", "metacity", "--replace"],
    # weston's own manager, under XWayland: it places windows itself and publishes no frame.
    "weston": weston.WestonManager(),
}

failures = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what, flush=True)
    if not ok:
        failures.append(what)
    return ok


def run(*args, env=None, check_rc=True):
    r = subprocess.run(list(args), capture_output=True, text=True, env=env, timeout=20)
    if check_rc and r.returncode != 0:
        raise RuntimeError(f"{' '.join(args)}: {r.returncode} {r.stderr.strip()}")
    return r.stdout


def wait_for(what, probe, timeout=10.0, step=0.05):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = probe()
        if value:
            return value
        time.sleep(step)
    raise RuntimeError(f"timed out waiting for {what}")


# The form's scaling rule: multiplications round halves away from zero.
def mul_div(value, m, d):
    q, r = divmod(abs(value * m), d)
    q += 1 if 2 * r >= d else 0
    return q if value * m >= 0 else -q


# Line height of the face the design was made in, for a character height (its bitmap sizes).
def design_text_height(character_height):
    sizes = [(10, 13), (13, 16), (16, 20), (19, 24), (24, 29), (32, 37)]
    line = sizes[0][1]
    for character, height in sizes:
        if character <= character_height:
            line = height
    return line


class Design:
    """What the window should measure at a resolution, derived from the form definition."""

    def __init__(self, ui_path, dpi):
        root = ET.parse(ui_path).getroot()
        form = root.find("widget")
        boxes = {}
        for w in form.iter("widget"):
            rect = w.find("property[@name='geometry']/rect")
            if rect is not None:
                boxes[w.get("name")] = [int(rect.find(k).text) for k in ("x", "y", "width", "height")]
        design_ppi = int(form.find("property[@name='PixelsPerInch']/number").text)
        text_height = int(form.find("property[@name='TextHeight']/number").text)
        font_height = int(form.find("property[@name='FontHeight']/number").text)
        m = text_height
        if dpi != design_ppi:
            m = design_text_height(-mul_div(font_height, dpi, design_ppi))
        self.m, self.d = m, text_height

        def scaled(name):
            x, y, w, h = boxes[name]
            left, top = self.s(x), self.s(y)
            return left, top, self.s(x + w) - left, self.s(y + h) - top

        self.client = (self.s(boxes[form.get("name")][2]), self.s(boxes[form.get("name")][3]))
        self.but1, self.but2, self.but3 = scaled("But1"), scaled("But2"), scaled("But3")
        self.panel, self.bexit = scaled("Panel1"), scaled("bExit")

    def s(self, v):
        return mul_div(v, self.m, self.d)


class Desktop:
    def __init__(self, manager, dpi, workdir):
        self.procs = []
        self.workdir = workdir
        read_fd, write_fd = os.pipe()
        # Xvfb picks a free display and says which: tests running side by side do not collide.
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-noreset", "-nolisten", "tcp",
             "-screen", "0", f"{SCREEN[0]}x{SCREEN[1]}x24"],
            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=True)
        os.close(write_fd)
        with os.fdopen(read_fd) as f:
            number = f.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.procs.append(self.xvfb)
        self.env = dict(os.environ, DISPLAY=":" + number, LC_ALL="C.UTF-8")
        self.env.pop("WAYLAND_DISPLAY", None)
        subprocess.run(["xrdb", "-nocpp", "-merge", "-"], input=f"Xft.dpi: {dpi}\n", text=True,
                       env=self.env, check=True)
        self.manager = MANAGERS[manager]
        if isinstance(self.manager, list):
            self.start(self.manager, "manager")
        else:
            self.manager.start(self)
        wait_for(manager, lambda: "_NET_SUPPORTING_WM_CHECK(WINDOW)" in self.x("xprop", "-root"))
        if getattr(self.manager, "publishes_frame", True):
            wait_for(manager + "'s frame extents support",
                     lambda: "_NET_FRAME_EXTENTS" in self.x("xprop", "-root", "_NET_SUPPORTED"))

    def start(self, argv, name, env=None):
        log = open(os.path.join(self.workdir, name + ".log"), "w")
        p = subprocess.Popen(argv, env=env or self.env, stdout=log, stderr=subprocess.STDOUT,
                             start_new_session=True)
        self.procs.append(p)
        return p

    def x(self, *args, check_rc=True):
        routed = weston.route(self, args)
        return routed if routed is not None else run(*args, env=self.env, check_rc=check_rc)

    def close(self):
        for p in reversed(self.procs):
            if p.poll() is None:
                try:
                    os.killpg(p.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
                try:
                    p.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()


class Window:
    def __init__(self, desktop, wid):
        self.dt, self.wid = desktop, wid

    def info(self):
        out = self.dt.x("xwininfo", "-id", self.wid)
        get = lambda key: int(re.search(key + r":\s+(-?\d+)", out).group(1))
        return {"x": get("Absolute upper-left X"), "y": get("Absolute upper-left Y"),
                "w": get("Width"), "h": get("Height"),
                "viewable": "IsViewable" in out, "override": "Override Redirect State: yes" in out}

    def prop(self, name):
        return self.dt.x("xprop", "-id", self.wid, name, check_rc=False)

    def extents(self):
        found = re.findall(r"\d+", self.prop("_NET_FRAME_EXTENTS").split("=")[-1])
        return tuple(int(v) for v in found) if len(found) == 4 else None

    def frame(self):
        """The frame by the rule: what the manager publishes, none when it publishes nothing."""
        return self.extents() or (0, 0, 0, 0)

    def client(self):
        i = self.info()
        return (i["x"], i["y"], i["w"], i["h"])

    def outer(self):
        l, r, t, b = self.frame()
        x, y, w, h = self.client()
        return (x - l, y - t, w + l + r, h + t + b)


def active(desktop):
    return desktop.x("xdotool", "getactivewindow", check_rc=False).strip()


def hint_windows(desktop, pid, main):
    found = desktop.x("xdotool", "search", "--onlyvisible", "--pid", str(pid), check_rc=False)
    hints = []
    for wid in found.split():
        if wid != main.wid:
            i = Window(desktop, wid).info()
            if i["override"] and i["viewable"]:
                hints.append(i)
    return hints


def clipboard_after(desktop, *keys):
    desktop.x("xdotool", "key", "--clearmodifiers", *keys)
    time.sleep(0.3)
    return desktop.x("xclip", "-selection", "clipboard", "-o", check_rc=False).strip()


def test(args, workdir):
    design = Design(args.ui, args.dpi)
    dt = Desktop(args.manager, args.dpi, workdir)
    try:
        program = dt.start([args.program], "program", env=dict(dt.env, QT_QPA_PLATFORM="xcb"))
        wid = wait_for("the window", lambda: dt.x("xdotool", "search", "--onlyvisible", "--name",
                                                  CAPTION, check_rc=False).split(), 20)[0]
        win = Window(dt, wid)
        first = win.client()
        publishes = getattr(dt.manager, "publishes_frame", True)
        if publishes:
            wait_for("the frame", win.extents)
        wait_for("the first activation", lambda: active(dt) == wid)
        time.sleep(0.5)
        check(bool(win.extents()) == publishes,
              f"the manager {'publishes' if publishes else 'publishes no'} frame: {win.extents()}")
        l, r, t, b = win.frame()
        x, y, w, h = win.client()
        ox, oy, ow, oh = win.outer()
        print(f"# {args.manager} at Xft.dpi {args.dpi}: frame extents left {l} right {r} top {t} "
              f"bottom {b}; outer {ow}x{oh} at {ox},{oy}; client {w}x{h} at {x},{y}; "
              f"screen {SCREEN[0]}x{SCREEN[1]}", flush=True)
        print("# allowed actions:", win.prop("_NET_WM_ALLOWED_ACTIONS").split("=")[-1].strip())
        if args.screenshot:
            dt.x("import", "-window", "root", args.screenshot)

        design_outer = (design.client[0] + l + r, design.client[1] + t + b)
        want = (max(0, (SCREEN[0] - design_outer[0]) // 2),
                max(0, (SCREEN[1] - design_outer[1]) // 2))
        check(not getattr(dt.manager, "places_client", True) or
              abs(ox - want[0]) <= 1 and abs(oy - want[1]) <= 1,
              f"the outer frame of the design's {design_outer[0]}x{design_outer[1]} is centred: "
              f"corner {ox},{oy}, by the rule {want[0]},{want[1]}")
        check((x, y) == first[:2], f"the client did not move after it was mapped: {first[:2]} then {x},{y}")
        lock_w = design.but2[0] + design.but2[2] + 10
        check(ow == lock_w, f"locked outer width {ow} = But2's right edge + 10 = {lock_w}")
        lock_client_h = design.but3[1] + design.but3[3] + design.panel[3] + 10
        check(h == lock_client_h and oh == lock_client_h + t + b,
              f"locked height {oh} outer, {h} client = caption bar and frame {t + b} + But3's "
              f"bottom {design.but3[1] + design.but3[3]} + Panel1 {design.panel[3]} + 10")
        check(w == lock_w - l - r, f"client width {w} = locked outer width less the frame {l + r}")
        locked = win.client()

        # The first activation put the focus into MessageLength with its text selected: a digit
        # replaces it, and But1's answer (in NotifyLength, two tab stops on) shows which field
        # took it.
        dt.x("xdotool", "type", "--window", wid, "7")
        time.sleep(0.3)
        typed = clipboard_after(dt, "ctrl+a", "ctrl+c")
        check(typed == "7", f"typing 7 at start leaves the focused field reading {typed!r}")
        bx, by = design.but1[0] + design.but1[2] // 2, design.but1[1] + design.but1[3] // 2
        dt.x("xdotool", "mousemove", "--window", wid, str(bx), str(by), "click", "1")
        time.sleep(0.3)
        # (ring 30 s + message 7 s) × 100 subscribers / 4 channels / 60 = 15.4 minutes.
        answer = clipboard_after(dt, "Tab", "Tab", "ctrl+a", "ctrl+c")
        check(answer == "15", f"But1 clicked under the manager writes 15 into NotifyLength, "
              f"reached by two tabs from the typed field: read {answer!r}")

        # Hints: But2's after resting 500 ms, for 2500 ms; none over bExit.
        dt.x("xdotool", "mousemove", "--window", wid, "2", "2")
        time.sleep(1.0)
        b2 = (design.but2[0] + design.but2[2] // 2, design.but2[1] + design.but2[3] // 2)
        dt.x("xdotool", "mousemove", "--window", wid, str(b2[0] - 5), str(b2[1]))
        dt.x("xdotool", "mousemove", "--window", wid, str(b2[0]), str(b2[1]))
        rest = time.monotonic()
        time.sleep(0.25)
        check(not hint_windows(dt, program.pid, win), "no hint over But2 250 ms after resting")
        time.sleep(max(0, rest + 2.0 - time.monotonic()))
        hints = hint_windows(dt, program.pid, win)
        check(len(hints) == 1, f"a hint shows over But2 2 s after resting: {hints}")
        if hints:
            hx, hy = hints[0]["x"], hints[0]["y"]
            near = (abs(hx - (x + b2[0])) < 200 and 0 <= hy - (y + b2[1]) < 100)
            check(near, f"the hint at {hx},{hy} is by the pointer at {x + b2[0]},{y + b2[1]}")
        time.sleep(max(0, rest + 5.5 - time.monotonic()))
        check(not hint_windows(dt, program.pid, win), "the hint is gone 5.5 s after resting")
        panel_top = h - design.panel[3]
        ex = w - 10 - design.bexit[2] // 2
        ey = panel_top + design.bexit[1] + design.bexit[3] // 2
        dt.x("xdotool", "mousemove", "--window", wid, str(ex), str(ey))
        time.sleep(1.5)
        check(not hint_windows(dt, program.pid, win), "no hint over bExit 1.5 s after resting")
        dt.x("xdotool", "mousemove", "--window", wid, "2", "2")

        # The manager's actions change neither size nor place.
        dt.x("wmctrl", "-i", "-r", wid, "-b", "add,maximized_vert,maximized_horz")
        time.sleep(0.8)
        print("# after maximising, state:", win.prop("_NET_WM_STATE").split("=")[-1].strip())
        check(win.client() == locked, f"maximising keeps {locked}: {win.client()}")
        dt.x("wmctrl", "-i", "-r", wid, "-b", "remove,maximized_vert,maximized_horz")
        time.sleep(0.3)
        if getattr(dt.manager, "minimises", True):
            dt.x("xdotool", "windowminimize", wid)
            wait_for("the minimised window to go", lambda: not win.info()["viewable"])
            dt.x("wmctrl", "-i", "-a", wid)
            wait_for("the restored window", lambda: win.info()["viewable"] and active(dt) == wid)
            time.sleep(0.5)
            check(win.client() == locked, f"minimising and restoring keeps {locked}: {win.client()}")
        # xlogo: a small window that takes the focus (xclock refuses it).
        dt.start(["xlogo"], "xlogo")
        other = wait_for("xlogo", lambda: dt.x("xdotool", "search", "--onlyvisible", "--class",
                                               "xlogo", check_rc=False).split())[0]
        dt.x("wmctrl", "-i", "-a", other)
        wait_for("xlogo to be active", lambda: active(dt) == other)
        dt.x("wmctrl", "-i", "-a", wid)
        wait_for("the window to be active again", lambda: active(dt) == wid)
        time.sleep(0.5)
        check(win.client() == locked, f"switching away and back keeps {locked}: {win.client()}")
        check(win.frame() == (l, r, t, b), f"the frame is still {(l, r, t, b)}: {win.frame()}")

        # The close box ends the program at once, with status 0.
        dt.x("wmctrl", "-i", "-c", wid)
        try:
            status = program.wait(timeout=5)
        except subprocess.TimeoutExpired:
            status = None
        check(status == 0, f"the close box ends the program with status 0: {status}")
    finally:
        dt.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--ui", required=True, help="the form definition")
    parser.add_argument("--manager", choices=sorted(MANAGERS), required=True)
    parser.add_argument("--dpi", type=int, required=True)
    parser.add_argument("--screenshot")
    args = parser.parse_args()
    manager = MANAGERS[args.manager]
    if not isinstance(manager, list):
        # XWayland takes the first free display: a namespace of its own, with a fresh /tmp.
        weston.isolate()
    needed = dict.fromkeys(TOOLS + (manager.tools() if not isinstance(manager, list)
                                    else [manager[0], args.manager]))
    missing = [t for t in needed if not shutil.which(t)]
    if args.screenshot and not shutil.which("import"):
        missing.append("import")
    if missing:
        print("FAIL missing tools:", " ".join(missing), "(scripts/test.sh installs them)")
        return 1
    with tempfile.TemporaryDirectory() as workdir:
        try:
            test(args, workdir)
        except RuntimeError as e:
            check(False, str(e))
        if failures:
            for name in os.listdir(workdir):
                if not os.path.isfile(os.path.join(workdir, name)):
                    continue
                with open(os.path.join(workdir, name)) as f:
                    text = f.read().strip()
                if text:
                    print(f"--- {name}:\n{text}")
    print(f"{len(failures)} failure(s)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
