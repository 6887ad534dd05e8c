#!/usr/bin/python3
"""The real program under a window manager that says nothing of its frames (tinywm.py), on a
private Xvfb at the design's 120 dpi: the frame counts as the frame window around the client
when that window is opaque, and as none when it has an alpha channel (it may be larger than
what it draws). Either way the window is centred by the frame counted and locked by it, and no
control is cut off. With --answer-after MS the manager answers the request for the frame that
late, handling nothing meanwhile: the program maps its window knowing the frame, at its locked
size and final place. With --slow MS the manager handles each request to configure or map that
late, as on a loaded machine: the frame is still first put at its final place. With
--publish-after MS the manager lists frame extents but publishes them only MS after the map,
after the program has stopped waiting for them: the placement is told the wait given up, then
the frame, and the window ends locked and centred by the frame.

    tree_test.py --program PATH --depth 24|32 [--answer-after MS] [--slow MS] [--publish-after MS]
"""

import argparse
import os
import subprocess
import sys
import tempfile
import time

from Xlib import display

from design import CAPTION, Design
from harness import check, report, stop, wait_for
from session import start_private_session
from tinywm_frame import FRAME, READY

SCREEN = (1280, 1024)
DPI = 120
# The manager, run as a program of its own.
TINYWM = os.path.join(os.path.dirname(os.path.abspath(__file__)), "tinywm.py")
# The frame events of the placement's log: the wait given up, and tinywm's frame.
WAITED_OUT = "frame givenup 0 0 0 0"
KNOWN = "frame known " + " ".join(map(str, FRAME))


def frames_told(path, timed=False):
    """The frame events the window's placement has been told so far, with their times since
    the showing if timed."""
    try:
        with open(path) as f:
            lines = [line.strip() for line in f if line.startswith("frame ")]
    except FileNotFoundError:
        return []
    return lines if timed else [line.split(" #")[0] for line in lines]


def program_window(d):
    """The program's top-level window and the window just below the root that holds it."""
    root = d.screen().root
    net_wm_name = d.intern_atom("_NET_WM_NAME")

    def find(window):
        name = window.get_full_property(net_wm_name, 0)
        if name and bytes(name.value).decode("utf-8", "replace") == CAPTION:
            return window
        for child in window.query_tree().children:
            found = find(child)
            if found:
                return found
        return None

    for top in root.query_tree().children:
        if top.get_attributes().map_state != 2:  # IsViewable
            continue
        client = find(top)
        # Still just below the root: a client listed there before the manager wrapped it may be
        # found mapped inside its frame by now.
        if (client and client.get_attributes().map_state == 2
                and top.query_tree().parent == root):
            return client, top
    return None


def test(args, workdir):
    design = Design(dpi=DPI)
    xvfb, env = start_private_session(workdir, DPI, f"{SCREEN[0]}x{SCREEN[1]}x24")
    procs = [xvfb]
    try:
        env["QT_QPA_PLATFORM"] = "xcb"
        answer = [] if args.answer_after is None else ["--answer-after", str(args.answer_after)]
        late = args.publish_after is not None
        if late:
            answer += ["--publish-after", str(args.publish_after)]
        manager = subprocess.Popen([sys.executable, TINYWM, "--depth", str(args.depth),
                                    "--slow", str(args.slow)] + answer,
                                   env=env, stdout=subprocess.PIPE, text=True,
                                   start_new_session=True)
        procs.append(manager)
        if manager.stdout.readline().strip() != READY:
            raise RuntimeError("tinywm did not start")
        err = open(os.path.join(workdir, "program.stderr"), "w")
        # What the window's placement is told, as its tests replay it.
        told = os.path.join(workdir, "placement.txt")
        program = subprocess.Popen([args.program], env=dict(env, KELVO_PLACEMENT_LOG=told),
                                   stdout=err, stderr=err, start_new_session=True)
        procs.append(program)
        d = display.Display(env["DISPLAY"])
        client, frame = wait_for("the window", lambda: program_window(d), timeout=20)
        if late:
            wait_for("the frame published late", lambda: frames_told(told)[-1:] == [KNOWN],
                     timeout=10 + args.publish_after / 1000)
        time.sleep(1.0)  # its lock and place settle
        root = d.screen().root
        at = root.translate_coords(client, 0, 0)  # the client's origin, on the screen
        cg, fg = client.get_geometry(), frame.get_geometry()
        left, top, right, bottom = FRAME
        answered = args.answer_after is not None
        counted = ((left, top, right, bottom) if args.depth == 24 or answered or late
                   else (0, 0, 0, 0))
        print(f"# depth {args.depth}: frame window {fg.width}x{fg.height} at {fg.x},{fg.y}; "
              f"client {cg.width}x{cg.height} at {at.x},{at.y}", flush=True)
        want_w = design.lock_width - counted[0] - counted[2]
        if answered:
            # The window was found mapped, so the manager has said so already.
            mapped = manager.stdout.readline().strip()
            want = f"mapped {want_w}x{design.lock_client_height}"
            check(mapped == want, f"the answer {args.answer_after} ms late was awaited: {mapped}, "
                  f"by the lock {want}")
            framed = manager.stdout.readline().strip()
            check(framed == f"framed at {fg.x},{fg.y}",
                  f"the frame first put at its final place {fg.x},{fg.y}: {framed}")
        if late:
            frames = frames_told(told)
            check(frames == [WAITED_OUT, KNOWN], f"the placement told the wait for the frame "
                  f"given up, then the frame {args.publish_after} ms after the map: "
                  f"{frames_told(told, timed=True)}")
        check(cg.width == want_w and cg.height == design.lock_client_height,
              f"locked by the frame counted {counted}: client {cg.width}x{cg.height}, by the rule "
              f"{want_w}x{design.lock_client_height}")
        check(cg.width >= design.controls_right,
              f"no control cut off: {cg.width} >= {design.controls_right}")
        # Centred as first shown, at the design's size.
        outer = (design.client[0] + counted[0] + counted[2],
                 design.client[1] + counted[1] + counted[3])
        corner = ((SCREEN[0] - outer[0]) // 2 + counted[0], (SCREEN[1] - outer[1]) // 2 + counted[1])
        check((at.x, at.y) == corner,
              f"centred by the frame counted: client at {at.x},{at.y}, by the rule {corner}")
        d.close()
        program.terminate()
        program.wait(timeout=5)
        err.close()
        with open(os.path.join(workdir, "program.stderr")) as f:
            text = f.read().strip()
        check(text == "", f"nothing on stderr: {text!r}")
    finally:
        for p in reversed(procs):
            stop(p)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--depth", type=int, choices=(24, 32), required=True)
    parser.add_argument("--answer-after", type=int, metavar="MS")
    parser.add_argument("--slow", type=int, default=0, metavar="MS")
    parser.add_argument("--publish-after", type=int, metavar="MS")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as workdir:
        try:
            test(args, workdir)
        except RuntimeError as e:
            check(False, str(e))
        return report(workdir)


if __name__ == "__main__":
    sys.exit(main())
