# shellcheck shell=bash
# Sourced by the scripts that run Windows programs under wine. wine_session_start FOLDER
# [VARIANT...] makes a private X server (Xvfb, 1280 x 1024) with openbox, and a fresh wine prefix
# in FOLDER/prefix with the design's fonts, keeps its wineserver running and exports DISPLAY,
# WINEPREFIX and the rest. Each VARIANT is a copy of that prefix beside it, with its own warm
# wineserver: DPI (a number: the screen's resolution, wine's LogPixels, prefix-DPIdpi), nofonts
# (as a Windows without the design's faces: none of wine's own faces and no replacements,
# prefix-nofonts), or any other NAME: the prefix as it is, in prefix-NAME (a session of its own,
# with its own clipboard). KELVO_WINE_SUITE_DISPLAY names a second X server, with no window manager, for
# the test suites' own wine desktops. wine_session_stop ends all of it (on exit, too).
# shellcheck source=scripts/xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb.sh"
WINE_WM_PID=
WINE_PREFIXES=()
# How long wine may take to finish what a prefix's programs started (wineboot takes 10-40 s).
WINE_SERVER_WAIT=300

# wine_server_wait PREFIX: until PREFIX's wineserver has ended, WINE_SERVER_WAIT seconds at most.
wine_server_wait() {
    WINEPREFIX=$1 timeout "$WINE_SERVER_WAIT" wineserver -w ||
        die "the wineserver of $1 did not end within $WINE_SERVER_WAIT s"
}

wine_session_stop() {
    local prefix
    for prefix in "${WINE_PREFIXES[@]}"; do
        if [ -d "$prefix" ]; then
            WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
            # The prefixes are made afresh for every run: 1.3 GB each not worth keeping.
            rm -rf "$prefix"
        fi
    done
    WINE_PREFIXES=()
    if [ -n "$WINE_WM_PID" ]; then kill "$WINE_WM_PID" 2>/dev/null || true; fi
    WINE_WM_PID=''
    stop_xvfb
}

# wine_within WHAT COMMAND...: COMMAND, for at most WINE_SERVER_WAIT seconds; its status, or an
# end that names WHAT when it took longer (a wine program can wait for a dialog nobody sees).
wine_within() {
    local what=$1 status=0
    shift
    timeout -k 10 "$WINE_SERVER_WAIT" "$@" || status=$?
    if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
        die "$what did not finish within $WINE_SERVER_WAIT s"
    fi
    return "$status"
}

# wine_import PREFIX LINE...: the registry lines (after REGEDIT4) into PREFIX, its server ended.
wine_import() {
    local prefix=$1
    shift
    local reg
    reg=$(mktemp --suffix=.reg)
    printf '%s\r\n' 'REGEDIT4' '' "$@" >"$reg"
    WINEPREFIX=$prefix wine_within "wine regedit (importing into $prefix)" \
        wine regedit /S "$reg" >/dev/null 2>&1
    wine_server_wait "$prefix"
    rm -f "$reg"
}

# wine_variant_prefix VARIANT: where the copy for VARIANT goes.
wine_variant_prefix() {
    if [[ $1 =~ ^[0-9]+$ ]]; then
        echo "$(dirname "$WINEPREFIX")/prefix-${1}dpi"
    else
        echo "$(dirname "$WINEPREFIX")/prefix-$1"
    fi
}

# wine_variant VARIANT: a copy of the session's prefix, changed as VARIANT says (see the top).
wine_variant() {
    local variant=$1 copy
    copy=$(wine_variant_prefix "$variant")
    rm -rf "$copy"
    cp -a "$WINEPREFIX" "$copy"
    if [ "$variant" = nofonts ]; then
        local font
        for font in /usr/share/wine/fonts/*; do
            rm -f "$copy/drive_c/windows/Fonts/$(basename "$font")"
        done
        wine_import "$copy" '[-HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]'
    elif [[ $variant =~ ^[0-9]+$ ]]; then
        local value
        value=$(printf 'dword:%08x' "$variant")
        wine_import "$copy" '[HKEY_CURRENT_USER\Control Panel\Desktop]' "\"LogPixels\"=$value" \
            '[HKEY_LOCAL_MACHINE\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts]' \
            "\"LogPixels\"=$value"
    fi
}

# wine_warm PREFIX: its wineserver kept running, wine's services started now, detached, so that
# nobody waits on their output.
wine_warm() {
    WINEPREFIX=$1 wineserver -p
    WINEPREFIX=$1 wine cmd /c exit >/dev/null 2>&1 </dev/null
}

wine_session_start() {
    local folder=$1
    shift
    mkdir -p "$folder"
    start_xvfb
    openbox --sm-disable >/dev/null 2>&1 &
    WINE_WM_PID=$!
    # The suites' screen: their desktops there neither cover the black box's window nor take
    # its activation.
    XVFB_SCREEN=1280x1024x24 XVFB_EXPORT=KELVO_WINE_SUITE_DISPLAY start_xvfb

    # No Mono, no Gecko, and no menu entries of the installer's shortcut in the user's own desktop.
    export WINEPREFIX=$folder/prefix WINEARCH=win64 WINEDEBUG=-all \
        WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    # The tests fix their own locale inside.
    export LC_ALL=C.UTF-8
    rm -rf "$WINEPREFIX"
    WINE_PREFIXES=("$WINEPREFIX")
    local start=$SECONDS
    wine_within "wineboot --init (making $WINEPREFIX)" wineboot --init >/dev/null 2>&1
    wine_server_wait "$WINEPREFIX"
    # Out of the box every face is Liberation Sans: wine's own faces (MS Sans Serif, Tahoma) go
    # in, and the design's outline faces are mapped to their metric twins.
    cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
    wine_import "$WINEPREFIX" '[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]' \
        '"Arial"="Liberation Sans"' '"Times New Roman"="Liberation Serif"' \
        '"Courier New"="Liberation Mono"'
    # The copies are made side by side.
    local variant pids=()
    for variant in "$@"; do
        WINE_PREFIXES+=("$(wine_variant_prefix "$variant")")
        wine_variant "$variant" &
        pids+=($!)
    done
    local pid
    for pid in "${pids[@]}"; do
        wait "$pid" || die "the wine prefix variants could not be made"
    done
    local prefix
    for prefix in "${WINE_PREFIXES[@]}"; do
        wine_warm "$prefix"
    done
    echo ">> wine prefix made in $((SECONDS - start)) s on display $DISPLAY" \
        "(suites on $KELVO_WINE_SUITE_DISPLAY)${*:+, and its variants $*}"
}
