"""A private Xvfb, started as scripts/xvfb.sh starts one: on a display number the server picks
itself (-displayfd: tests side by side never collide), -noreset so that the resources set with
xrdb outlive the last client, no TCP; ready once it has said its number, within 10 s."""

import os
import select
import subprocess

from harness import wait_until

SCREEN = "1280x1024x24"
START_LIMIT = 10.0


def start_xvfb(log_path, screen=SCREEN):
    """Returns the server's process (in a session of its own: harness.stop ends it) and its
    DISPLAY; a RuntimeError, with the end of its log, when it ends or is silent first."""
    read_fd, write_fd = os.pipe()
    with open(log_path, "w") as log:
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", screen, "-noreset",
             "-nolisten", "tcp"],
            pass_fds=(write_fd,), stdout=log, stderr=subprocess.STDOUT, start_new_session=True)
    os.close(write_fd)
    said = []
    with os.fdopen(read_fd, "rb") as pipe:
        def whole_line():
            if select.select([pipe], [], [], 0.05)[0]:
                chunk = os.read(pipe.fileno(), 16)
                if not chunk:
                    return True  # it ended
                said.append(chunk)
            return b"".join(said).endswith(b"\n")
        wait_until(whole_line, START_LIMIT, step=0)
    number = b"".join(said).strip().decode()
    if number.isdigit():
        return xvfb, ":" + number
    xvfb.kill()
    xvfb.wait()
    with open(log_path, errors="replace") as f:
        end = " / ".join(f.read().splitlines()[-3:])
    raise RuntimeError(f"Xvfb did not start within {START_LIMIT:.0f} s: {end}")
