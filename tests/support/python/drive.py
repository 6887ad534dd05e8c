"""Driving the program's window from outside as an operator would, and reading a field back: the
focused field's text copied to the clipboard, which first holds a marker, so that a copy that
never came reads as the marker and not as the copy before it."""

import subprocess

from harness import run, wait_for, wait_until

MARKER = "(nothing copied)"
# How long the clipboard may take to hold the marker, and then the copy.
CLIPBOARD_LIMIT = 10.0


def clipboard(env=None):
    r = subprocess.run(["xclip", "-selection", "clipboard", "-o"], capture_output=True,
                       text=True, env=env, timeout=20)
    return r.stdout if r.returncode == 0 else ""


def clipboard_after(*keys, env=None):
    """What the clipboard holds once xdotool has pressed keys (the last of them copying), or
    MARKER when nothing was copied within CLIPBOARD_LIMIT."""
    # xclip serves the marker from a process of its own, which must hold no pipe of ours (reading
    # it would wait for that process to end), and which may take the clipboard a moment later.
    subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=MARKER, text=True, env=env,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True, timeout=20)
    wait_for("the clipboard to hold the marker", lambda: clipboard(env) == MARKER,
             CLIPBOARD_LIMIT)
    run("xdotool", "key", "--clearmodifiers", *keys, env=env)
    wait_until(lambda: clipboard(env) != MARKER, CLIPBOARD_LIMIT)
    return clipboard(env).strip()
