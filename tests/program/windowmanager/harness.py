"""What the desktop harnesses share: checks and their tally, running a tool, waiting."""

import subprocess
import time

failures = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what, flush=True)
    if not ok:
        failures.append(what)
    return ok


def run(*args, env=None, check_rc=True):
    r = subprocess.run(list(args), capture_output=True, text=True, env=env, timeout=20)
    if check_rc and r.returncode != 0:
        raise RuntimeError(f"{' '.join(args)}: {r.returncode} {r.stderr.strip()}")
    return r.stdout


def wait_for(what, probe, timeout=30.0, step=0.05):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = probe()
        if value:
            return value
        time.sleep(step)
    raise RuntimeError(f"timed out waiting for {what}")
