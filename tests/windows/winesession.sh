# shellcheck shell=bash
# Sourced by the scripts that run Windows programs under wine. wine_session_start FOLDER makes a
# private X server (Xvfb, 1280 x 1024) with openbox, and a fresh wine prefix in FOLDER/prefix with
# the design's fonts, keeps its wineserver running and exports DISPLAY, WINEPREFIX and the rest.
# wine_session_stop ends all of it (on exit, too).
# shellcheck source=scripts/xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb.sh"
WINE_WM_PID=

wine_session_stop() {
    if [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ]; then
        wineserver -k 2>/dev/null || true
        # The prefix is made afresh for every run: 1.3 GB not worth keeping.
        rm -rf "$WINEPREFIX"
    fi
    if [ -n "$WINE_WM_PID" ]; then
        kill "$WINE_WM_PID" 2>/dev/null || true
    fi
    WINE_WM_PID=
    stop_xvfb
}

wine_session_start() {
    local folder=$1
    mkdir -p "$folder"
    start_xvfb
    openbox --sm-disable >/dev/null 2>&1 &
    WINE_WM_PID=$!

    # No Mono, no Gecko, and no menu entries of the installer's shortcut in the user's own desktop.
    export WINEPREFIX=$folder/prefix WINEARCH=win64 WINEDEBUG=-all \
        WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    # The tests fix their own locale inside.
    export LC_ALL=C.UTF-8
    rm -rf "$WINEPREFIX"
    local start=$SECONDS
    wineboot --init >/dev/null 2>&1
    wineserver -w
    # Out of the box every face is Liberation Sans: wine's own faces (MS Sans Serif, Tahoma) go
    # in, and the design's outline faces are mapped to their metric twins.
    cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
    local reg=$folder/fonts.reg
    printf '%s\r\n' 'REGEDIT4' '' '[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]' \
        '"Arial"="Liberation Sans"' '"Times New Roman"="Liberation Serif"' \
        '"Courier New"="Liberation Mono"' >"$reg"
    wine regedit /S "$reg" >/dev/null 2>&1
    wineserver -w
    # A warm server for every program after this; wine's services start now, detached, so that
    # nobody waits on their output.
    wineserver -p
    wine cmd /c exit >/dev/null 2>&1 </dev/null
    echo ">> wine prefix made in $((SECONDS - start)) s on display $DISPLAY"
}
