#!/usr/bin/python3
"""The real program with no display to show its window on: one line naming what is missing on
stderr, status 1, nothing else, no abort. A platform the program does not check is left to Qt."""

import argparse
import os
import subprocess
import sys
import tempfile

from harness import check, report


def free_display():
    # A display number with neither a lock file nor a socket: no X server can answer there.
    n = 150
    while os.path.exists(f"/tmp/.X{n}-lock") or os.path.exists(f"/tmp/.X11-unix/X{n}"):
        n += 1
    return f":{n}"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as runtime:
        os.chmod(runtime, 0o700)
        dead = free_display()
        # (what, environment changes, words the line must hold, words it must not)
        cases = [
            ("nothing set", {}, ["DISPLAY is not set", "WAYLAND_DISPLAY is not set",
                                 "XDG_RUNTIME_DIR is not set"], []),
            ("DISPLAY names no server, WAYLAND_DISPLAY no socket",
             {"DISPLAY": dead, "WAYLAND_DISPLAY": "wayland-kelvo-none", "XDG_RUNTIME_DIR": runtime},
             [f"no X server answers at DISPLAY={dead}",
              "no Wayland compositor (WAYLAND_DISPLAY=wayland-kelvo-none)"], []),
            ("no wayland-0 in the runtime folder", {"XDG_RUNTIME_DIR": runtime},
             ["DISPLAY is not set", "no Wayland compositor (WAYLAND_DISPLAY is not set)"], []),
            ("the user's own QT_QPA_PLATFORM=xcb", {"QT_QPA_PLATFORM": "xcb"},
             ["DISPLAY is not set"], ["WAYLAND"]),
            ("the user's own QT_QPA_PLATFORM=wayland", {"QT_QPA_PLATFORM": "wayland",
                                                        "XDG_RUNTIME_DIR": runtime},
             ["no Wayland compositor (WAYLAND_DISPLAY is not set)"], ["no X display", "X server"]),
        ]
        base = {k: v for k, v in os.environ.items()
                if k not in ("DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "XDG_RUNTIME_DIR",
                             "QT_QPA_PLATFORM")}
        base["LC_ALL"] = "C"
        for what, changes, words, absent in cases:
            r = subprocess.run([args.program], env=dict(base, **changes), capture_output=True,
                               text=True, timeout=20)
            lines = r.stderr.splitlines()
            check(r.returncode == 1, f"{what}: status 1 (not an abort): {r.returncode}")
            check(r.stdout == "", f"{what}: nothing on stdout: {r.stdout!r}")
            check(len(lines) == 1 and lines[0].startswith("KelvoCalculator: cannot show the window: "),
                  f"{what}: one line on stderr: {r.stderr!r}")
            line = lines[0] if lines else ""
            check(all(w in line for w in words) and not any(w in line for w in absent),
                  f"{what}: it names {words}" + (f", not {absent}" if absent else ""))
        # A platform of another kind is Qt's to judge: offscreen needs no display and runs.
        p = subprocess.Popen([args.program], env=dict(base, QT_QPA_PLATFORM="offscreen",
                                                     XDG_RUNTIME_DIR=runtime),
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        try:
            p.wait(timeout=1)
        except subprocess.TimeoutExpired:
            pass
        check(p.poll() is None, f"QT_QPA_PLATFORM=offscreen is not stopped by the check: {p.poll()}")
        p.kill()
        p.communicate()
    return report()


if __name__ == "__main__":
    sys.exit(main())
