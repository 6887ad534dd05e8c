#!/bin/bash
# The screen-reader client test: a private session (X server, home, session bus and accessibility
# bus, scripts/session.sh), then the real program driven through AT-SPI by screenreader_client.py.
# Usage: run.sh PROGRAM
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
program=$1
# shellcheck source=scripts/session.sh
source "$root/scripts/session.sh"

# A missing tool is a failure, not a skip: CI would otherwise pass without having looked.
missing=()
for tool in Xvfb dbus-daemon dbus-send /usr/libexec/at-spi-bus-launcher /usr/bin/python3; do
    command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
if ! /usr/bin/python3 -c 'import pyatspi' 2>/dev/null; then
    missing+=("pyatspi for /usr/bin/python3")
fi
[ ${#missing[@]} -eq 0 ] ||
    die "missing: ${missing[*]} (Debian: xvfb dbus-daemon dbus-bin at-spi2-core python3-pyatspi)"

start_private_session "$(mktemp -d /tmp/kelvo-atspi.XXXXXX)" --accessibility
/usr/bin/python3 "$here/screenreader_client.py" "$program"
