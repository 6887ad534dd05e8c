#!/bin/bash
# CTest's emulator for the Windows test programs: runs one under wine in the session that
# winesession.sh set up (its prefix and warm wineserver, or the copy beside it that
# KELVO_WINE_PREFIX names), on the suites' own X server, where each suite has a wine desktop of
# its own.
set -euo pipefail
if [ -z "${WINEPREFIX:-}" ] || [ -z "${KELVO_WINE_SUITE_DISPLAY:-}" ]; then
    echo "!! no wine session: run the Windows tests through scripts/windows-test.sh" >&2
    exit 1
fi
if [ -n "${KELVO_WINE_PREFIX:-}" ]; then
    WINEPREFIX=$(dirname "$WINEPREFIX")/$KELVO_WINE_PREFIX
fi
DISPLAY=$KELVO_WINE_SUITE_DISPLAY exec wine "$@"
