"""A desktop session of its own, as scripts/session.sh makes one, so that nothing of the caller's
desktop reaches a manager or the program: a private Xvfb, a fresh home and runtime folder, none of
the caller's desktop variables, the C.UTF-8 locale and the X resource Xft.dpi. No session bus:
the managers that want one start their own (dbus-run-session)."""

import os
import subprocess

from harness import stop
from xvfb import SCREEN, start_xvfb

# What would tell a program of the caller's desktop: its compositor, bus, desktop and platform.
CALLERS_DESKTOP = ("WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_CURRENT_DESKTOP",
                   "DESKTOP_SESSION", "SESSION_MANAGER", "QT_QPA_PLATFORM", "QT_QPA_PLATFORMTHEME")


def start_private_session(workdir, dpi, screen=SCREEN):
    """Returns the Xvfb's process (harness.stop ends it) and the session's environment, its home
    and runtime folder under workdir."""
    xvfb, display = start_xvfb(os.path.join(workdir, "xvfb.log"), screen)
    try:
        home, runtime = os.path.join(workdir, "home"), os.path.join(workdir, "runtime")
        env = dict(os.environ, DISPLAY=display, LC_ALL="C.UTF-8", HOME=home,
                   XDG_RUNTIME_DIR=runtime, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_CACHE_HOME=os.path.join(home, ".cache"),
                   XDG_DATA_HOME=os.path.join(home, ".local", "share"))
        for name in CALLERS_DESKTOP:
            env.pop(name, None)
        for folder in ("XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"):
            os.makedirs(env[folder])
        os.makedirs(runtime, mode=0o700)
        subprocess.run(["xrdb", "-nocpp", "-merge", "-"], input=f"Xft.dpi: {dpi}\n", text=True,
                       env=env, check=True, timeout=20)
    except BaseException:
        stop(xvfb)
        raise
    return xvfb, env
