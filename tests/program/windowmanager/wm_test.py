#!/usr/bin/python3
"""The real program on X11 under a real window manager, checked from the X server's side.

Starts a private Xvfb at the given Xft.dpi and the manager, then starts the program several
times (its place and lock have raced with managers that publish the frame late). Each start is
watched from its map to its first paint and after, and checked for its place, frame, size lock,
size hints, exit status and a silent stderr; the first start also for the first activation, a
command, the hints' timing, the manager's actions (maximise and un-maximise recorded from the
server's side too) and its close box. Any tool missing is a failure: a skipped check would pass
unseen.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import struct

import serverside
import weston
from Xlib import display, error
from design import CAPTION, Design
from drive import clipboard_after
from harness import check, report, run, stop, wait_for, wait_until
from session import start_private_session

SCREEN = (1280, 1024)
# A window of this depth has an alpha channel: the frame it draws may be smaller than it is.
ALPHA_DEPTH = 32
# weston's manager fits its frame window to the client's size only once the client has drawn at
# it. What weston shows follows its own hold of the window's drawing (_XWAYLAND_ALLOW_COMMITS,
# which it takes and lets go with each of its repaints, so that X's events cannot order it
# against the frame's change): that one fitting, in place, is not counted against the window.
FITS_FRAME_AFTER_DRAWING = {"weston"}
TOOLS = ["Xvfb", "xrdb", "xprop", "xwininfo", "xwd", "wmctrl", "xdotool", "xclip", "xlogo"]


class Manager:
    """A window manager: how to start it, whether a client may place itself under it, whether it
    publishes the frame it draws (_NET_FRAME_EXTENTS). A manager that needs more than a command
    line overrides start()."""

    def __init__(self, name, argv, places_client=True, publishes_frame=True, lists_frame=True,
                 frames_before_map=True, says_frame_after_map=False, frame_tiny_first=False,
                 env=None):
        self.name, self.argv, self.env = name, argv, env or {}
        self.places_client, self.publishes_frame = places_client, publishes_frame
        self.lists_frame = lists_frame
        # Whether the window can be mapped once at its final place and size: the manager says
        # the frame before mapping, or says it only after (kwin, fluxbox) and another framed
        # window on the screen predicts it, which the desktop then shows first.
        self.frames_before_map = frames_before_map
        self.says_frame_after_map = says_frame_after_map
        # kwin maps every frame at 1 x 1 first, whatever the client asks.
        self.frame_tiny_first = frame_tiny_first

    def tools(self):
        return [self.argv[0]] + ([self.name] if self.argv[0] != self.name else [])

    def start(self, desktop):
        desktop.start(self.argv, "manager", env=dict(desktop.env, **self.env))
        desktop.wait_for_manager(self)

    def pointer_reaches(self, desktop, wid):
        """Whether the pointer reaches the window where the manager draws it."""
        return True


class I3(Manager):
    """i3 with every window floating, as a fixed-size dialog would be: it lists no frame extents
    in _NET_SUPPORTED, yet answers the request for them, and minimises nothing. Whatever the
    gravity, it puts the frame where the client asked to stand before its map, and reads a place
    asked after the map as the client's."""
    minimises = False
    CONFIG = ("# i3 config file (v4)\nfont pango:Liberation Sans 8\n"
              "for_window [class=\".*\"] floating enable\n")

    def __init__(self):
        super().__init__("i3", ["i3"], lists_frame=False)

    def start(self, desktop):
        config = os.path.join(desktop.workdir, "i3.config")
        with open(config, "w") as f:
            f.write(self.CONFIG)
        desktop.start(["i3", "-c", config], "manager")
        desktop.wait_for_manager(self)


MANAGERS = {m.name: m for m in [
    Manager("openbox", ["openbox"]),
    # metacity, xfwm4 and kwin want a session bus of their own.
    Manager("metacity", ["dbus-run-session", "--", "metacity", "--replace"]),
    # xfwm4 frames nothing without its settings daemon. It answers the request for the frame.
    Manager("xfwm4", ["dbus-run-session", "--", "sh", "-c",
                      "xfsettingsd --no-daemon & exec xfwm4 --compositor=off"]),
    # fluxbox lists the request for the frame but never answers it.
    Manager("fluxbox", ["fluxbox"], says_frame_after_map=True),
    # Breeze frames; no compositing, which would draw every frame on the processor here. No
    # crash handler: kwin ends when its X server does, and a kwin started again by it would take
    # the next test's server, which gets the same display number.
    Manager("kwin_x11", ["dbus-run-session", "--", "kwin_x11"], says_frame_after_map=True,
            frame_tiny_first=True,
            env={"KWIN_COMPOSE": "N", "QT_QPA_PLATFORM": "xcb", "KDE_DEBUG": "1"}),
    I3(),
    # weston's own manager, under XWayland: it places windows itself and publishes no frame.
    weston.WestonManager(),
]}


class Desktop:
    def __init__(self, manager, dpi, workdir):
        self.procs = []
        self.workdir = workdir
        self.xvfb, self.env = start_private_session(workdir, dpi, f"{SCREEN[0]}x{SCREEN[1]}x24")
        self.procs.append(self.xvfb)
        manager.start(self)

    def wait_for_manager(self, manager):
        wait_for(manager.name, lambda: "_NET_SUPPORTING_WM_CHECK(WINDOW)" in self.x("xprop", "-root"))
        if manager.publishes_frame and manager.lists_frame:
            wait_for(manager.name + "'s frame extents support",
                     lambda: "_NET_FRAME_EXTENTS" in self.x("xprop", "-root", "_NET_SUPPORTED"))
        # Managers finish setting up a moment after they announce themselves.
        time.sleep(1.0)

    def start(self, argv, name, env=None, stderr=None):
        log = open(os.path.join(self.workdir, name + ".log"), "w")
        err = open(os.path.join(self.workdir, stderr), "w") if stderr else subprocess.STDOUT
        p = subprocess.Popen(argv, env=env or self.env, stdout=log, stderr=err,
                             start_new_session=True)
        self.procs.append(p)
        return p

    def log(self, name):
        with open(os.path.join(self.workdir, name)) as f:
            return f.read()

    def x(self, *args, check_rc=True):
        routed = weston.route(self, args)
        return routed if routed is not None else run(*args, env=self.env, check_rc=check_rc)

    def close(self):
        for p in reversed(self.procs):
            stop(p)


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
        """The frame as the program reads it (left, right, top, bottom)."""
        return self.frame_and_source()[0]

    def frame_and_source(self):
        """The frame as the program reads it, and where from: what the manager publishes; none
        where it lists the extents yet has published none; where it lists none, the window just
        below the root that holds the client, unless that has an alpha channel (it may be
        larger than what it draws)."""
        published = self.extents()
        if published:
            return published, "published"
        if "_NET_FRAME_EXTENTS" in self.dt.x("xprop", "-root", "_NET_SUPPORTED"):
            return (0, 0, 0, 0), "none (listed, not published)"
        return tree_frame(self.dt.env["DISPLAY"], int(self.wid))

    def size_hints(self):
        out = self.prop("WM_NORMAL_HINTS")
        get = lambda key: tuple(int(v) for v in re.search(key + r" size: (\d+) by (\d+)", out).groups()) \
            if re.search(key + r" size: (\d+) by (\d+)", out) else None
        return get("minimum"), get("maximum")

    def dump(self):
        """The client's place and size on the screen and a colour getter, from one xwd dump (the
        geometry it gives is the one it read just before the picture: see painted())."""
        data = subprocess.run(["xwd", "-silent", "-id", self.wid], capture_output=True,
                              env=self.dt.env, timeout=20).stdout
        if len(data) < 100:
            return None, lambda x, y: None
        h = struct.unpack(">25I", data[:100])
        header_size, width, height, byte_order = h[0], h[4], h[5], h[7]
        bits, line, masks, ncolours = h[11], h[12], h[14:17], h[19]
        signed = lambda v: v - (1 << 32) if v >= 1 << 31 else v
        geometry = (signed(h[22]), signed(h[23]), h[20], h[21])
        start = header_size + 12 * ncolours
        order = "<" if byte_order == 0 else ">"

        def colour(x, y):
            if bits != 32 or not (0 <= x < width and 0 <= y < height):
                return None
            (v,) = struct.unpack_from(order + "I", data, start + y * line + 4 * x)
            return tuple((v & m) >> ((m & -m).bit_length() - 1) for m in masks)
        return geometry, colour

    def client(self):
        i = self.info()
        return (i["x"], i["y"], i["w"], i["h"])

    def outer(self):
        l, r, t, b = self.frame()
        x, y, w, h = self.client()
        return (x - l, y - t, w + l + r, h + t + b)


def tree_frame(display_name, wid):
    """The frame of the window just below the root that holds the client, in the order of
    _NET_FRAME_EXTENTS (left, right, top, bottom), and its source."""
    d = display.Display(display_name)
    try:
        root = d.screen().root
        client = d.create_resource_object("window", wid)
        wrapper = client
        while True:
            up = wrapper.query_tree().parent
            if up.id in (0, root.id):
                break
            wrapper = up
        if wrapper.id == wid:
            return (0, 0, 0, 0), "none (not framed)"
        outer, inner = wrapper.get_geometry(), client.get_geometry()
        if outer.depth == ALPHA_DEPTH:
            return (0, 0, 0, 0), "none (the frame window has an alpha channel)"
        at = wrapper.translate_coords(client, 0, 0)  # the client's origin inside the frame
        left, top = at.x + outer.border_width, at.y + outer.border_width
        width = outer.width + 2 * outer.border_width
        height = outer.height + 2 * outer.border_width
        return (left, width - left - inner.width, top, height - top - inner.height), "tree"
    except error.XError:
        return (0, 0, 0, 0), "none (the window went)"
    finally:
        d.close()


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


PANEL_GREY = (204, 204, 204)
FIELD_WHITE = (255, 255, 255)
# How long the window is watched after its first paint for a move or resize.
WATCH_AFTER_PAINT = 0.6
# The hint's timing from resting on a button: shown after 500 ms, taken away 2500 ms later, so
# gone after 3 s. Looking (some 30 ms a look, more on a busy machine) can only see either late.
HINT_SHOW = (0.4, 2.5)
HINT_GONE = (2.8, 6.0)


def painted(win, design):
    """The client's geometry, and whether the program has drawn its window at it: the panel's
    grey and a field's white are there."""
    geometry, colour = win.dump()
    now = win.client()
    # xwd reads the size before the pixels: a window resized meanwhile shows its new picture at
    # its old size (seen on a loaded machine), so a picture counts only at the size it still has.
    if geometry is None or geometry[2:] != now[2:]:
        return now, False
    h = geometry[3]
    fx, fy, _, fh = design.field
    found = [colour(4, h - design.panel[3] // 2), colour(fx + 4, fy + fh // 2)]
    return geometry, found == [PANEL_GREY, FIELD_WHITE]


def watch_first_paint(dt, win, design, started):
    """Samples place, size and frame from the map until a while after the first paint."""
    samples = []
    painted_at = None

    def watched_after_paint():
        nonlocal painted_at
        t = time.monotonic() - started
        extents = win.extents()
        geometry, drawn = painted(win, design)
        sample = (geometry, extents, drawn)
        samples.append((t,) + sample)
        if sample[2] and painted_at is None:
            painted_at = t
        return painted_at is not None and t - painted_at >= WATCH_AFTER_PAINT
    wait_until(watched_after_paint, 10, step=0)
    return samples, painted_at


def hint_timing(dt, program, win, x, y):
    """Seconds from resting on (x, y) to the hint's showing, and to its going."""
    dt.x("xdotool", "mousemove", "--window", win.wid, str(x - 5), str(y))
    dt.x("xdotool", "mousemove", "--window", win.wid, str(x), str(y))
    rest = time.monotonic()
    shown = gone = None
    hint = None

    def hint_gone():
        nonlocal shown, gone, hint
        hints = hint_windows(dt, program.pid, win)
        now = time.monotonic() - rest
        if hints and shown is None:
            shown, hint = now, hints[0]
        if not hints and shown is not None:
            gone = now
        return gone is not None
    wait_until(hint_gone, 8, step=0.02)
    return shown, gone, hint


def one_start(args, dt, design, manager, n, full):
    started = time.monotonic()
    env = dict(dt.env, QT_QPA_PLATFORM="xcb")
    if n == 0:
        # What the window system told the window's placement, as its tests replay it: in the
        # work folder unless asked for, to show what the window was told when a check fails.
        dt.placement_log = os.path.abspath(args.record or
                                           os.path.join(dt.workdir, "placement.txt"))
        with open(dt.placement_log, "w") as f:
            f.write(f"# {manager.name} at Xft.dpi {args.dpi}: lock outer width "
                    f"{design.lock_width}, client height "
                    f"{design.lock_client_height}"
                    f"{'' if manager.places_client else '; it places windows itself'}\n")
        env["KELVO_PLACEMENT_LOG"] = dt.placement_log
    record = serverside.ServerRecord(dt.env["DISPLAY"], lambda colour, w, h:
                                     drawn_at(design, colour, w, h))
    try:
        return watched_start(args, dt, design, manager, n, full, record, env, started)
    finally:
        record.close()


def drawn_at(design, colour, w, h):
    """Whether the pixels are the program's drawing at w x h: the panel's grey at both ends of
    the bottom, where a picture only kept by the server from a smaller size has none, and a
    field's white."""
    fx, fy, _, fh = design.field
    y = h - design.panel[3] // 2
    return [colour(4, y), colour(w - 5, y), colour(fx + 4, fy + fh // 2)] \
        == [PANEL_GREY, PANEL_GREY, FIELD_WHITE]


def watched_start(args, dt, design, manager, n, full, record, env, started):
    tag = f"start {n + 1}: "
    # Under kwin and fluxbox only another framed window lets the window be mapped at its final
    # place and size; with none on the screen the frame is said only after the map.
    predicts = not manager.says_frame_after_map or bool(framed_windows(dt))
    if not predicts:
        print(f"# {tag}no framed window on the screen: the frame cannot be predicted", flush=True)
    program = dt.start([args.program], f"program{n}", env=env, stderr=f"program{n}.stderr")
    wid = wait_for("the window", lambda: dt.x("xdotool", "search", "--onlyvisible", "--name",
                                              CAPTION, check_rc=False).split(), 20)[0]
    mapped = time.monotonic() - started
    win = Window(dt, wid)
    samples, painted_at = watch_first_paint(dt, win, design, started)
    server_checks(tag, manager, record, int(wid), win.frame_and_source(), started, predicts)
    wait_for("the first activation", lambda: active(dt) == wid)
    if not check(painted_at is not None, tag + "the window is painted"):
        return
    if n == 0 and getattr(manager, "says_handled", False):
        told = [line.split(" #")[0] for line in placement_told(dt)]
        check("answered" in told, tag + f"{manager.name} says when it has handled the place asked, "
              f"and the window's placement hears it: {told}")
    published = [s for s in samples if s[2]]
    l, r, t, b = win.frame()
    x, y, w, h = win.client()
    ox, oy, ow, oh = win.outer()
    print(f"# {tag}{manager.name} at Xft.dpi {args.dpi}: mapped {mapped * 1000:.0f} ms, frame "
          f"{'published ' + str(published[0][2]) + f' seen {(published[0][0] - mapped) * 1000:+.0f} ms from the map' if published else 'not published'}, "
          f"painted {painted_at * 1000:.0f} ms; outer {ow}x{oh} at {ox},{oy}; client {w}x{h} "
          f"at {x},{y}", flush=True)
    check(manager.publishes_frame == bool(published),
          tag + f"{manager.name} {'publishes' if manager.publishes_frame else 'publishes no'} "
          f"frame extents: {win.extents()}")

    if manager.places_client:
        design_outer = (design.client[0] + l + r, design.client[1] + t + b)
        want = (max(0, (SCREEN[0] - design_outer[0]) // 2),
                max(0, (SCREEN[1] - design_outer[1]) // 2))
        check(abs(ox - want[0]) <= 1 and abs(oy - want[1]) <= 1,
              tag + f"the outer frame of the design's {design_outer[0]}x{design_outer[1]} is "
              f"centred: corner {ox},{oy}, by the rule {want[0]},{want[1]}")
    lock_w = design.lock_width
    check(ow == lock_w, tag + f"locked outer width {ow} = But2's right edge + 10 = {lock_w}")
    lock_client_h = design.lock_client_height
    check(h == lock_client_h and oh == lock_client_h + t + b,
          tag + f"locked height {oh} outer, {h} client = caption bar and frame {t + b} + But3's "
          f"bottom {design.but3[1] + design.but3[3]} + Panel1 {design.panel[3]} + 10")
    check(w == lock_w - l - r, tag + f"client width {w} = locked outer width less the frame {l + r}")
    check(w >= design.controls_right,
          tag + f"no control cut off: client width {w} >= the controls' right end {design.controls_right}")
    check(win.size_hints() == ((w, h), (w, h)),
          tag + f"minimum = maximum = the client's {w}x{h} in the size hints: {win.size_hints()}")
    if full and not manager.pointer_reaches(dt, wid):
        print(f"# {tag}the pointer does not reach the window where it is drawn: the full checks "
              f"go to the next start", flush=True)
        full = False
    if full:
        full_checks(dt, design, manager, program, win, args.screenshot, record)
    # The close box ends the program at once, with status 0, having said nothing.
    dt.x("wmctrl", "-i", "-c", wid)
    try:
        status = program.wait(timeout=5)
    except subprocess.TimeoutExpired:
        status = None
    check(status == 0, tag + f"the close box ends the program with status 0: {status}")
    err = dt.log(f"program{n}.stderr")
    check(err == "", tag + f"nothing on stderr: {err.strip()!r}")
    return full


def server_checks(tag, manager, record, wid, frame_read, started, predicts):
    """From the server's side: nothing done to the window or its frame once the window shows
    the program's drawing (no configure, map, unmap or reparent), and a frame mapped once at its
    final place and size where the manager says the frame before mapping."""
    watched = time.monotonic()
    story = record.story(wid, until=watched)
    frame, client, painted = story["frame"], story["client"], story["drawn"]
    if not check(frame["first_map"] is not None and painted is not None,
                 tag + f"the server saw the frame mapped and the program's drawing: "
                 f"{frame['first_map']}, {painted}"):
        return
    mapped_at, first_geometry = frame["first_map"]
    after = [(t, role, kind) for role in ("frame", "client")
             for t, kind, _ in story[role]["after"]]
    count = lambda role, kind: sum(1 for _, r, k in after if r == role and k == kind)
    last = max([t for t, _, _ in after], default=mapped_at)
    margins, source = frame_read
    print(f"# {tag}server: frame {source} {margins}; frame first mapped at {first_geometry} "
          f"{ms(mapped_at - started)} ms from the start, final {frame['final']}"
          f"{' (the same)' if first_geometry == frame['final'] else ''}; after the map "
          f"{count('frame', 'configure')} configure(s) of the frame, "
          f"{count('client', 'configure')} of the client, "
          f"{len(after) - count('frame', 'configure') - count('client', 'configure')} "
          f"map, unmap or reparent, the last {ms(last - mapped_at)} ms after the map; first "
          f"drawn {ms(painted - started)} ms from the start, {ms(painted - mapped_at):+d} ms "
          f"from the map", flush=True)
    since = record.during(wid, painted, watched)
    late = [e for e in since if e[2] != "drawn"]
    if manager.name in FITS_FRAME_AFTER_DRAWING and client["first_map"]:
        # The frame as first mapped around the client, fitted to the size drawn at, in place.
        drawn_size = next(v for _, _, kind, v in since if kind == "drawn")
        border = [f - c for f, c in zip(first_geometry[2:], client["first_map"][1][2:])]
        fitted = first_geometry[:2] + tuple(s + b for s, b in zip(drawn_size, border))
        fits = [e for e in late if e[1:] == ("frame", "configure", fitted)]
        if fits:
            print(f"# {tag}{manager.name} fitted its frame to the client drawn at {drawn_size} "
                  f"after the drawing: {[line(e, painted) for e in fits]}", flush=True)
        late = [e for e in late if e not in fits]
    late = [line(e, painted) for e in late]
    check(not late, tag + f"no configure, map, unmap or reparent of the client or its frame "
          f"once drawn: (ms after the drawing, window, what, geometry) {late}")
    if manager.frames_before_map and predicts:
        # Every geometry the frame has had since its map, kwin's 1 x 1 of the map aside.
        had = [first_geometry] + [v for _, kind, v in frame["after"] if kind == "configure"]
        if manager.frame_tiny_first:
            had = [g for g in had if g[2] > 1 and g[3] > 1]
        check(had[:1] == [frame["final"]] and len(set(had)) == 1,
              tag + f"the frame is first mapped at its final {frame['final']}, and has no other "
              f"place or size: {had}")


def ms(seconds):
    return round(seconds * 1000)


def line(event, since):
    """One of the server's events as the log shows it: ms from since, window, what, value."""
    t, role, kind, value = event
    return (ms(t - since), role, kind) + (() if value is None else (value,))


def maximise_from_server(record, wid, before, since, unmaximised, locked):
    """What the server did with the window and its frame while it was maximised and
    un-maximised, printed, and checked: the drawing shown at no size but the locked one, and
    the frame and the client back where they stood."""
    during = record.during(wid, since)
    print(f"# server from the maximise on (ms, window, what, geometry or size drawn; "
          f"un-maximised at {ms(unmaximised - since)} ms):", flush=True)
    for e in during:
        print(f"#   {line(e, since)}", flush=True)
    after = record.story(wid)
    stretched = [line(e, since) for e in during if e[2] == "drawn" and e[3] != locked]
    kept = check(not stretched, f"the server saw the drawing at no size but the locked {locked} "
                 f"while maximised and after: {stretched}")
    for role in ("frame", "client"):
        kept &= check(after[role]["final"] == before[role]["final"],
                      f"the server has the {role} back at {before[role]['final']}: "
                      f"{after[role]['final']}")
    return kept


def placement_told(dt):
    """The lines the first start's placement has been told so far."""
    with open(dt.placement_log) as f:
        return f.read().splitlines()


def full_checks(dt, design, manager, program, win, screenshot, record):
    wid = win.wid
    locked = win.client()
    frame = win.frame()
    print("# allowed actions:", win.prop("_NET_WM_ALLOWED_ACTIONS").split("=")[-1].strip())
    # The first activation put the focus into MessageLength with its text selected: a digit
    # replaces it, and But1's answer (in NotifyLength, two tab stops on) shows which field
    # took it.
    dt.x("xdotool", "type", "--window", wid, "7")
    time.sleep(0.3)
    typed = clipboard_after("ctrl+a", "ctrl+c", env=dt.env)
    check(typed == "7", f"typing 7 at start leaves the focused field reading {typed!r}")
    bx, by = design.centre("But1")
    dt.x("xdotool", "mousemove", "--window", wid, str(bx), str(by), "click", "1")
    time.sleep(0.3)
    # (ring 30 s + message 7 s) × 100 subscribers / 4 channels / 60 = 15.4 minutes.
    answer = clipboard_after("Tab", "Tab", "ctrl+a", "ctrl+c", env=dt.env)
    check(answer == "15", f"But1 clicked under the manager writes 15 into NotifyLength, "
          f"reached by two tabs from the typed field: read {answer!r}")

    # Hints: But2's after resting 500 ms, for 2500 ms; none over bExit.
    x, y, w, h = locked
    dt.x("xdotool", "mousemove", "--window", wid, "2", "2")
    time.sleep(1.0)
    b2 = design.centre("But2")
    shown, gone, hint = hint_timing(dt, program, win, *b2)
    check(shown is not None and HINT_SHOW[0] <= shown <= HINT_SHOW[1],
          f"But2's hint shows {HINT_SHOW[0]}-{HINT_SHOW[1]} s after resting: {shown}")
    check(gone is not None and HINT_GONE[0] <= gone <= HINT_GONE[1],
          f"and is gone {HINT_GONE[0]}-{HINT_GONE[1]} s after resting: {gone}")
    if hint:
        hx, hy = hint["x"], hint["y"]
        near = (abs(hx - (x + b2[0])) < 200 and 0 <= hy - (y + b2[1]) < 100)
        check(near, f"the hint at {hx},{hy} is by the pointer at {x + b2[0]},{y + b2[1]}")
    ex, ey = design.exit_centre(w, h)
    dt.x("xdotool", "mousemove", "--window", wid, str(ex), str(ey))
    time.sleep(1.5)
    check(not hint_windows(dt, program.pid, win), "no hint over bExit 1.5 s after resting")
    dt.x("xdotool", "mousemove", "--window", wid, "2", "2")

    # The manager's actions leave the size as it is; one that maximises anyway has the window
    # back at its size at once.
    told = placement_told(dt)
    before = record.story(int(wid))
    record.forget_drawn()
    since = time.monotonic()
    dt.x("wmctrl", "-i", "-r", wid, "-b", "add,maximized_vert,maximized_horz")
    seen = []
    until = time.monotonic() + 1.0
    while time.monotonic() < until:
        c = win.client()
        if not seen or seen[-1] != c:
            seen.append(c)
    print(f"# on maximising, {manager.name} gave the client {seen}; state now:",
          win.prop("_NET_WM_STATE").split("=")[-1].strip())
    kept = check(win.client() == locked,
                 f"maximising keeps the place and size {locked}: {win.client()}")
    unmaximised = time.monotonic()
    dt.x("wmctrl", "-i", "-r", wid, "-b", "remove,maximized_vert,maximized_horz")
    time.sleep(0.3)
    kept &= check(win.client() == locked, f"and so does un-maximising: {win.client()}")
    time.sleep(0.5)  # the drawing back at its size, for the server to see
    kept &= maximise_from_server(record, int(wid), before, since, unmaximised, locked[2:])
    if not kept:
        for line in placement_told(dt)[len(told):]:
            print(f"#   the placement was told: {line}")
    if getattr(manager, "minimises", True):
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
    check(win.frame() == frame, f"the frame is still {frame}: {win.frame()}")
    if screenshot:
        dt.x("import", "-window", "root", screenshot)


def framed_windows(dt):
    """The windows the manager lists as managed."""
    return re.findall(r"0x[0-9a-f]+", dt.x("xprop", "-root", "_NET_CLIENT_LIST", check_rc=False))


def framed_window_first(dt):
    """A window the manager has framed, as a desktop has, whose frame predicts the program's."""
    dt.start(["xlogo"], "xlogo-first")
    wid = wait_for("the framed window shown first", lambda: dt.x(
        "xdotool", "search", "--onlyvisible", "--class", "xlogo", check_rc=False).split())[0]
    wait_for("its frame published", lambda: Window(dt, wid).extents() is not None)
    print(f"# a framed window shown first, for the frame's prediction: {Window(dt, wid).extents()}",
          flush=True)


def test(args, workdir):
    design = Design(args.ui, args.dpi)
    manager = MANAGERS[args.manager]
    dt = Desktop(manager, args.dpi, workdir)
    try:
        due = True
        for n in range(args.starts):
            # The first start as the desktop comes (kwin's has no other window), the others
            # with a framed window shown first.
            if n == 1 and manager.says_frame_after_map:
                framed_window_first(dt)
            # The full checks once; the place, lock and paint on every start.
            if one_start(args, dt, design, manager, n, full=due):
                due = False
        check(not due, f"the full checks ran in one of the {args.starts} starts")
    finally:
        dt.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--ui", required=True, help="the form definition")
    parser.add_argument("--manager", choices=sorted(MANAGERS), required=True)
    parser.add_argument("--dpi", type=int, required=True)
    parser.add_argument("--starts", type=int, default=5, help="how many times to start it")
    parser.add_argument("--screenshot", help="of the screen after the first start's checks")
    parser.add_argument("--record", help="the placement's events of the first start, to this file")
    args = parser.parse_args()
    if isinstance(MANAGERS[args.manager], weston.WestonManager):
        # XWayland takes the first free display: a namespace of its own, with a fresh
        # /tmp/.X11-unix.
        weston.isolate()
    needed = dict.fromkeys(TOOLS + MANAGERS[args.manager].tools())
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
        return report(workdir)


if __name__ == "__main__":
    sys.exit(main())
