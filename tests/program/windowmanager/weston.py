"""weston 10 nested on a private Xvfb (its X11 back end, which gives it a seat: a keyboard and a
pointer that xdotool drives on the Xvfb), for native Wayland clients or, with XWayland, for X11
clients under weston's own X window manager.

XWayland takes the first display number free in /tmp, and other X servers of the machine may
hide theirs: isolate() runs the whole test in a private mount and network namespace with a fresh
/tmp, where the only X servers are the test's own.
"""

import contextlib
import os
import re
import subprocess
import sys
import time

NAMESPACE_MARK = "KELVO_WESTON_NAMESPACE"
SOCKET = "kelvo-weston"
OUTPUT = (1024, 768)


def isolate():
    """Runs this very script again in a private mount and network namespace with an empty /tmp
    (unless it runs in one already); returns only inside it."""
    if os.environ.get(NAMESPACE_MARK):
        return
    user = [] if os.geteuid() == 0 else ["--user", "--map-root-user"]
    script = 'mount -t tmpfs -o mode=1777 kelvo-tmp /tmp && exec "$@"'
    argv = ["unshare", *user, "--mount", "--net", "--propagation", "private", "sh", "-c", script,
            "sh", sys.executable, *sys.argv]
    env = dict(os.environ, **{NAMESPACE_MARK: "1"})
    sys.stdout.flush()
    sys.exit(subprocess.run(argv, env=env).returncode)


def start_xvfb(size, log):
    """A private Xvfb on the first free display; returns its process and its DISPLAY."""
    read_fd, write_fd = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_fd), "-noreset", "-nolisten", "tcp",
         "-screen", "0", f"{size[0]}x{size[1]}x24"],
        pass_fds=(write_fd,), stdout=log, stderr=subprocess.STDOUT, start_new_session=True)
    os.close(write_fd)
    with os.fdopen(read_fd) as f:
        number = f.readline().strip()
    if not number:
        raise RuntimeError("Xvfb did not start")
    return xvfb, ":" + number


def stop(p):
    if p.poll() is None:
        try:
            os.killpg(p.pid, 15)
        except ProcessLookupError:
            pass
        try:
            p.wait(timeout=5)
        except subprocess.TimeoutExpired:
            p.kill()
            p.wait()


@contextlib.contextmanager
def weston(host_display, workdir, xwayland=False):
    """weston on host_display's X server. Yields the environment for its clients: WAYLAND_DISPLAY
    and XDG_RUNTIME_DIR, and with XWayland its DISPLAY (without XWayland, no DISPLAY at all)."""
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
    try:
        deadline = time.monotonic() + 20
        clients = dict(env, WAYLAND_DISPLAY=SOCKET)
        clients.pop("DISPLAY")
        while time.monotonic() < deadline:
            if p.poll() is not None:
                raise RuntimeError(f"weston ended with {p.returncode}")
            with open(logname) as f:
                text = f.read()
            ready = os.path.exists(os.path.join(runtime, SOCKET))
            # Its XWayland says which display it took once it listens there.
            found = re.search(r"xserver listening on display (:\d+)", text)
            if ready and (not xwayland or found):
                if found:
                    clients["DISPLAY"] = found.group(1)
                break
            time.sleep(0.05)
        else:
            raise RuntimeError("weston did not start")
        yield clients
    finally:
        stop(p)
