#!/bin/bash
# CTest's emulator for the Windows test programs: runs one under wine in the session that
# winesession.sh set up (its prefix, display and warm wineserver).
set -euo pipefail
if [ -z "${WINEPREFIX:-}" ]; then
    echo "!! no wine session: run the Windows tests through scripts/windows-test.sh" >&2
    exit 1
fi
exec wine "$@"
