"""What every harness shares: checks and their report, running a tool, waiting with a time limit,
ending what it started. No python3-xlib here: the wine harness runs on a Python without it."""

import os
import re
import signal
import subprocess
import time

failures = []
passed = []
# A log line of Wayland's protocol trace (WAYLAND_DEBUG): too many to show, and no error.
PROTOCOL_LINE = re.compile(r"\[\s*\d+\.\d+\]")


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what, flush=True)
    (passed if ok else failures).append(what)
    return ok


def report(logs=None, tail=40):
    """The tally, after the last lines of every *.log and *.stderr in the folder logs should a
    check have failed; returns the exit status, 1 on any failure."""
    if failures and logs:
        for name in sorted(os.listdir(logs)):
            path = os.path.join(logs, name)
            if not name.endswith((".log", ".stderr")) or not os.path.isfile(path):
                continue
            with open(path, errors="replace") as f:
                lines = [line for line in f.read().splitlines()
                         if line.strip() and not PROTOCOL_LINE.match(line)]
            if lines:
                print(f"--- {name}:\n" + "\n".join(lines[-tail:]))
    print(f"{len(passed)} passed, {len(failures)} failed", flush=True)
    return 1 if failures else 0


def run(*args, env=None, check_rc=True, timeout=20):
    r = subprocess.run(list(args), capture_output=True, text=True, env=env, timeout=timeout)
    if check_rc and r.returncode != 0:
        raise RuntimeError(f"{' '.join(args)}: {r.returncode} {r.stderr.strip()}")
    return r.stdout


def wait_until(probe, timeout, step=0.05, idle=time.sleep):
    """probe()'s first true value within timeout seconds, or its last false one after: asked at
    once, then after each idle(step) (the AT-SPI harness pumps its events there), and once more
    when the time is up."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value or time.monotonic() >= deadline:
            return value
        idle(step)


def wait_for(what, probe, timeout=30.0, step=0.05, idle=time.sleep):
    """wait_until's value, a RuntimeError naming what when it never comes true."""
    value = wait_until(probe, timeout, step, idle)
    if not value:
        raise RuntimeError(f"timed out waiting for {what}")
    return value


def stop(p, timeout=5):
    """Ends a process started in a session of its own (start_new_session), with what it
    started: SIGTERM to its group, SIGKILL after timeout seconds. It returns once the whole
    group is gone: what a process started may outlive it (dbus-run-session ends before the
    kwin it ran, which under load has then taken the next test's server)."""
    deadline = time.monotonic() + timeout
    if p.poll() is None:
        try:
            os.killpg(p.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        try:
            p.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            p.kill()
            p.wait()

    def group_gone():
        try:
            os.killpg(p.pid, signal.SIGTERM if time.monotonic() < deadline else signal.SIGKILL)
        except (ProcessLookupError, PermissionError):
            return True
        return False
    # Bounded: a member that stays a zombie still answers the signal.
    wait_until(group_gone, deadline + 2 - time.monotonic())
