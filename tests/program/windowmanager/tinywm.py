#!/usr/bin/python3
"""A window manager that says nothing of its frames: it announces itself
(_NET_SUPPORTING_WM_CHECK) but lists no frame extents and answers no request for them. It wraps
each window in a frame window of the given depth (24, or 32 with an alpha channel, as
compositing managers draw shadows) with a border and a title strip, puts it where the client asks
as ICCCM reads the client's gravity (static: the client's own place; north-west: its frame's),
keeps its asked size and border, and maps it. It prints the size each client asked for when it
was mapped ("mapped WxH").

With --answer-after MS it answers the request for the frame, MS after it gets it and handling
nothing meanwhile, as a manager busy at its own start does (metacity's first window on a loaded
machine), and so publishes the frame. With --slow MS it handles each request to configure or map
a window MS after it gets it, as a manager behind on a loaded machine does: the client's own
events then come one by one, and it may change its hints before the map is handled. It prints
where it first put each frame ("framed at X,Y"). With --publish-after MS it lists frame extents
among what it supports, answers no request for them, and publishes each window's MS after
mapping it: later than a client waits for them, as kwin may on a loaded machine.

    tinywm.py --depth 24|32 [--answer-after MS] [--slow MS] [--publish-after MS]
"""

import argparse
import sys
import time

from Xlib import X, Xatom, Xutil, display, error

from tinywm_frame import FRAME, READY


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--depth", type=int, choices=(24, 32), required=True)
    parser.add_argument("--answer-after", type=int, metavar="MS")
    parser.add_argument("--slow", type=int, default=0, metavar="MS")
    parser.add_argument("--publish-after", type=int, metavar="MS")
    args = parser.parse_args()
    d = display.Display()
    screen = d.screen()
    root = screen.root
    root.change_attributes(event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
    check = root.create_window(-1, -1, 1, 1, 0, X.CopyFromParent)
    supporting = d.intern_atom("_NET_SUPPORTING_WM_CHECK")
    for w in (root, check):
        w.change_property(supporting, Xatom.WINDOW, 32, [check.id])
    request = d.intern_atom("_NET_REQUEST_FRAME_EXTENTS")
    extents = d.intern_atom("_NET_FRAME_EXTENTS")
    late = args.publish_after is not None
    root.change_property(d.intern_atom("_NET_SUPPORTED"), Xatom.ATOM, 32,
                         [supporting] + ([extents] if late else []))
    visual, colormap = X.CopyFromParent, X.CopyFromParent
    if args.depth == 32:
        visual = next(v.visual_id for depth in screen.allowed_depths if depth.depth == 32
                      for v in depth.visuals)
        colormap = root.create_colormap(visual, X.AllocNone)
    d.sync()
    print(READY, flush=True)
    left, top, right, bottom = FRAME
    frames = {}
    due = {}  # window: when its frame is published

    def corner(window, x, y):
        """Where the frame goes for a client that asks for x, y."""
        hints = window.get_wm_normal_hints()
        if hints and hints.flags & Xutil.PWinGravity and hints.win_gravity == X.NorthWestGravity:
            return x, y
        return x - left, y - top
    while True:
        for window, at in list(due.items()):
            if time.monotonic() >= at:
                del due[window]
                window.change_property(extents, Xatom.CARDINAL, 32, [left, right, top, bottom])
                d.flush()
        if due and not d.pending_events():
            time.sleep(0.005)
            continue
        e = d.next_event()
        if args.slow and e.type in (X.MapRequest, X.ConfigureRequest):
            time.sleep(args.slow / 1000)
        try:
            if (e.type == X.ClientMessage and e.client_type == request
                    and args.answer_after is not None):
                time.sleep(args.answer_after / 1000)
                e.window.change_property(extents, Xatom.CARDINAL, 32,
                                         [left, right, top, bottom])
            elif e.type == X.MapRequest and e.window.id not in frames:
                g = e.window.get_geometry()
                print(f"mapped {g.width}x{g.height}", flush=True)
                x, y = corner(e.window, g.x, g.y)
                print(f"framed at {x},{y}", flush=True)
                frame = root.create_window(
                    x, y, g.width + left + right, g.height + top + bottom, 0,
                    args.depth, X.InputOutput, visual, colormap=colormap, border_pixel=0,
                    background_pixel=0x808080,
                    event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
                frames[e.window.id] = frame
                e.window.reparent(frame, left, top)
                frame.map()
                e.window.map()
                if late:
                    due[e.window] = time.monotonic() + args.publish_after / 1000
            elif e.type == X.MapRequest:
                e.window.map()
            elif e.type == X.ConfigureRequest:
                frame = frames.get(e.window.id)
                values = {}
                for name, bit in (("x", X.CWX), ("y", X.CWY), ("width", X.CWWidth),
                                  ("height", X.CWHeight), ("border_width", X.CWBorderWidth)):
                    if e.value_mask & bit:
                        values[name] = getattr(e, name)
                if frame is None:
                    e.window.configure(**values)
                else:
                    outer = {}
                    if "x" in values and "y" in values:
                        outer["x"], outer["y"] = corner(e.window, values["x"], values["y"])
                    if "width" in values:
                        outer["width"] = values["width"] + left + right
                    if "height" in values:
                        outer["height"] = values["height"] + top + bottom
                    frame.configure(**outer)
                    e.window.configure(**{k: v for k, v in values.items()
                                          if k in ("width", "height", "border_width")})
            d.flush()
        except error.XError:
            pass


if __name__ == "__main__":
    sys.exit(main())
