"""weston 10 nested on a private Xvfb (its X11 back end, which gives it a seat: a keyboard and a
pointer that xdotool drives on the Xvfb), for native Wayland clients or, with XWayland, for X11
clients under weston's own X window manager.

XWayland takes the first display number whose lock file in /tmp is free, and other X servers of
the machine may listen on that number without one (an abstract socket, a socket in
/tmp/.X11-unix): isolate() runs the whole test in a private network namespace, where no other
server's abstract socket is seen, with a fresh /tmp/.X11-unix. /tmp itself stays the machine's,
so a checkout or build folder under /tmp is still there.
"""

import contextlib
import os
import re
import subprocess
import sys

import harness
from harness import stop, wait_until

NAMESPACE_MARK = "KELVO_WESTON_NAMESPACE"
SOCKET = "kelvo-weston"
OUTPUT = (1024, 768)


def isolate():
    """Runs this very script again in a private mount and network namespace with an empty
    /tmp/.X11-unix (unless it runs in one already); returns only inside it."""
    if os.environ.get(NAMESPACE_MARK):
        return
    user = [] if os.geteuid() == 0 else ["--user", "--map-root-user"]
    script = ('mkdir -p /tmp/.X11-unix && mount -t tmpfs -o mode=1777 kelvo-x11 /tmp/.X11-unix'
              ' && exec "$@"')
    argv = ["unshare", *user, "--mount", "--net", "--propagation", "private", "sh", "-c", script,
            "sh", sys.executable, *sys.argv]
    env = dict(os.environ, **{NAMESPACE_MARK: "1"})
    sys.stdout.flush()
    sys.exit(subprocess.run(argv, env=env).returncode)


def start(host_display, workdir, xwayland=False):
    """weston on host_display's X server. Returns its process and the environment for its
    clients: WAYLAND_DISPLAY and XDG_RUNTIME_DIR, and with XWayland its DISPLAY (without
    XWayland, no DISPLAY at all)."""
    runtime = os.path.join(workdir, "runtime")
    os.makedirs(runtime, mode=0o700, exist_ok=True)
    env = {k: v for k, v in os.environ.items() if k not in ("WAYLAND_DISPLAY", "WAYLAND_SOCKET")}
    env.update(DISPLAY=host_display, XDG_RUNTIME_DIR=runtime)
    logname = os.path.join(workdir, "weston.log")
    argv = ["weston", "--backend=x11-backend.so", "--use-pixman", "--no-config",
            f"--socket={SOCKET}", "--idle-time=0", f"--width={OUTPUT[0]}",
            f"--height={OUTPUT[1]}"] + (["--xwayland"] if xwayland else [])
    with open(logname, "w") as log:
        p = subprocess.Popen(argv, env=env, stdout=log, stderr=subprocess.STDOUT,
                             start_new_session=True)
    clients = dict(env, WAYLAND_DISPLAY=SOCKET)
    clients.pop("DISPLAY")

    def listening():
        if p.poll() is not None:
            raise RuntimeError(f"weston ended with {p.returncode}")
        with open(logname) as f:
            text = f.read()
        ready = os.path.exists(os.path.join(runtime, SOCKET))
        # Its XWayland says which display it took once it listens there.
        found = re.search(r"xserver listening on display (:\d+)", text)
        if found:
            clients["DISPLAY"] = found.group(1)
        return ready and (not xwayland or found)
    if not wait_until(listening, 20):
        stop(p)
        raise RuntimeError("weston did not start")
    return p, clients


@contextlib.contextmanager
def weston(host_display, workdir, xwayland=False):
    """start() for a with block, weston ended at its end."""
    p, clients = start(host_display, workdir, xwayland)
    try:
        yield clients
    finally:
        stop(p)


def run(argv, env):
    return harness.run(*argv, env=env)


class WestonManager:
    """weston's X window manager (XWayland) as the manager of wm_test's Desktop. It places windows
    itself and publishes no frame (_NET_FRAME_EXTENTS), and it offers no _NET_CLOSE_WINDOW. X11
    clients and tools talk to XWayland; the pointer is XWayland's only through weston, so pointer
    moves and the close box go to the Xvfb weston runs on (see route())."""

    name = "weston"
    argv = ["weston"]
    env = {}
    places_client = False
    publishes_frame = False
    frames_before_map = False
    says_frame_after_map = False
    frame_tiny_first = False
    # Its manager has no minimise: a request to iconify (WM_CHANGE_STATE) leaves the window be.
    minimises = False
    # It holds the window's drawing while it handles a request for it (_XWAYLAND_ALLOW_COMMITS on
    # the frame) and answers a place it refuses with nothing else: letting the drawing go again
    # is its word that the place was handled.
    says_handled = True

    def tools(self):
        return ["weston", "Xwayland", "unshare", "xrdb"]

    def start(self, desktop):
        host = dict(desktop.env)
        p, clients = start(host["DISPLAY"], desktop.workdir, xwayland=True)
        desktop.procs.append(p)
        desktop.pointer_env = host
        desktop.env.update(DISPLAY=clients["DISPLAY"], WAYLAND_DISPLAY=clients["WAYLAND_DISPLAY"],
                           XDG_RUNTIME_DIR=clients["XDG_RUNTIME_DIR"])
        # The resolution set on the Xvfb, for the clients of XWayland.
        resources = run(["xrdb", "-query"], host)
        subprocess.run(["xrdb", "-nocpp", "-merge", "-"], input=resources, text=True,
                       env=desktop.env, check=True, timeout=20)
        # The pointer reaches XWayland's windows once it has left weston's window.
        run(["xdotool", "mousemove", str(OUTPUT[0] + 50), str(OUTPUT[1] + 50)], host)
        run(["xdotool", "mousemove", str(OUTPUT[0] // 2), str(OUTPUT[1] // 2)], host)
        # A Desktop that waits for its manager in the manager's start.
        if hasattr(desktop, "wait_for_manager"):
            desktop.wait_for_manager(self)

    def pointer_reaches(self, desktop, wid):
        """See route()'s close box: a window weston's shell moved after the map takes no pointer
        where it is drawn."""
        x, y, _ = client_corner(desktop, wid)
        route(desktop, ["xdotool", "mousemove", str(x + 2), str(y + 2)])
        return pointer(desktop) == (x + 2, y + 2)


def client_corner(desktop, wid):
    """The client's corner and width once weston has placed it: its manager maps a window first
    and moves it where the shell puts it a moment later, so the place is read until it holds."""
    def corner():
        out = run(["xwininfo", "-id", wid], desktop.env)
        get = lambda key: int(re.search(key + r":\s+(-?\d+)", out).group(1))
        return get("Absolute upper-left X"), get("Absolute upper-left Y"), get("Width")
    seen = []

    def holds():
        seen.append(corner())
        return len(seen) > 1 and seen[-1] == seen[-2]
    wait_until(holds, 5, step=0.2)
    return seen[-1]


# weston's frame for X11 windows: its close button's centre from the client's top right corner.
CLOSE_BOX = (-14, -12)
# How often the close box is clicked, and how long the window is given to go after each click.
CLOSE_TRIES, CLOSE_WAIT = 3, 2.0
# What a manager's close box sends a window, sent by hand.
CLOSE_WINDOW = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "scripts",
                            "closewindow.py")


def gone(desktop, wid):
    """Whether the window is gone within CLOSE_WAIT."""
    return wait_until(lambda: subprocess.run(["xwininfo", "-id", wid], env=desktop.env,
                                             capture_output=True, timeout=20).returncode != 0,
                      CLOSE_WAIT, step=0.1)


def pointer(desktop):
    """Where XWayland has the pointer."""
    out = run(["xdotool", "getmouselocation", "--shell"], desktop.env)
    return tuple(int(re.search(key + r"=(-?\d+)", out).group(1)) for key in ("X", "Y"))


def route(desktop, args):
    """Does what wm_test asks of xdotool's pointer, of wmctrl's close and activation or of a
    screenshot on the Xvfb weston runs on, at the same place (weston's one output is at its
    window's corner, 0,0); returns None for everything else."""
    host = getattr(desktop, "pointer_env", None)
    if not host:
        return None
    args = list(args)
    if args[:3] == ["wmctrl", "-i", "-c"]:
        # X's idea of where the window stands can trail weston's by a move (its manager moves a
        # window after mapping it, and again when the client asks): a click that found no close
        # box is made again where X then says the window is.
        for _ in range(CLOSE_TRIES):
            x, y, w = client_corner(desktop, args[3])
            box = (x + w + CLOSE_BOX[0], y + CLOSE_BOX[1])
            run(["xdotool", "mousemove", str(box[0]), str(box[1]), "click", "1"], host)
            if gone(desktop, args[3]):
                return ""
            seen = pointer(desktop)
            print(f"# the click on weston's close box at {box[0]},{box[1]} closed nothing; "
                  f"XWayland had the pointer at {seen[0]},{seen[1]}", flush=True)
            if max(abs(seen[0] - box[0]), abs(seen[1] - box[1])) > 1:
                # weston draws the window where X says it is, but once its shell has moved the
                # frame off the corner after the map it hands XWayland the pointer offset by the
                # frame's place a second time (measured: 3 of 45 starts, every one so moved), so
                # no click reaches the frame. What the close box sends, sent by hand.
                print("# weston's pointer misses the window: its close box's message is sent "
                      "instead", flush=True)
                run([sys.executable, CLOSE_WINDOW, args[3]], desktop.env)
                gone(desktop, args[3])
                return ""
        return ""
    if args[:3] == ["wmctrl", "-i", "-a"]:
        # Its manager takes no activation request (_NET_ACTIVE_WINDOW): a click on the title does.
        x, y, w = client_corner(desktop, args[3])
        return run(["xdotool", "mousemove", str(x + w // 3), str(y + CLOSE_BOX[1]), "click", "1"],
                   host)
    if args[:3] == ["import", "-window", "root"]:
        return run(args, host)
    if args[:2] == ["xdotool", "mousemove"]:
        rest = args[2:]
        dx = dy = 0
        if rest[:1] == ["--window"]:
            dx, dy, _ = client_corner(desktop, rest[1])
            rest = rest[2:]
        x, y, tail = int(rest[0]) + dx, int(rest[1]) + dy, rest[2:]
        return run(["xdotool", "mousemove", str(x), str(y), *tail], host)
    return None
