#!/bin/bash
# The screen-reader client test: a private X server, session bus and accessibility bus, then the
# real program driven through AT-SPI by screenreader_client.py. Usage: run.sh PROGRAM
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
program=$1

# A missing tool is a failure, not a skip: CI would otherwise pass without having looked.
missing=()
for tool in Xvfb xdpyinfo dbus-launch /usr/libexec/at-spi-bus-launcher /usr/bin/python3; do
    command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
if ! /usr/bin/python3 -c 'import pyatspi' 2>/dev/null; then
    missing+=("pyatspi for /usr/bin/python3")
fi
if [ ${#missing[@]} -gt 0 ]; then
    echo "!! missing: ${missing[*]} (Debian: xvfb x11-utils dbus-x11 at-spi2-core python3-pyatspi)" >&2
    exit 1
fi

# shellcheck source=scripts/xvfb.sh
source "$root/scripts/xvfb.sh"
start_xvfb
unset QT_QPA_PLATFORM

eval "$(dbus-launch --sh-syntax)"
launcher_pid=
stop_all() {
    if [ -n "$launcher_pid" ]; then
        kill "$launcher_pid" 2>/dev/null || true
        wait "$launcher_pid" 2>/dev/null || true
    fi
    kill "$DBUS_SESSION_BUS_PID" 2>/dev/null || true
    stop_xvfb
}
trap stop_all EXIT
/usr/libexec/at-spi-bus-launcher --launch-immediately &
launcher_pid=$!
# The accessibility bus's address is asked of the session bus; wait until the launcher answers.
for _ in $(seq 100); do
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
        >/dev/null 2>&1 && break
    sleep 0.1
done
/usr/bin/python3 "$here/screenreader_client.py" "$program"
