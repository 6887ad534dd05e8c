# shellcheck shell=bash
# Sourced by the start-up benchmarks, from the top of the source tree.
#   start_private_session DIR XFT_DPI DESKTOP DBUS   starts a private Xvfb (scripts/xvfb.sh; screen
#       $XVFB_SCREEN) with the X resource Xft.dpi XFT_DPI unless empty, a fresh home under DIR, and
#       a private session bus when DBUS is 1, for XDG_CURRENT_DESKTOP DESKTOP unless empty
#   stop_private_session   ends both and removes DIR
# shellcheck source=scripts/xvfb.sh
source scripts/xvfb.sh
session_dir='' dbus_pid=''
stop_private_session() {
    if [ -n "$dbus_pid" ]; then kill "$dbus_pid" 2>/dev/null || true; fi
    stop_xvfb
    if [ -n "$session_dir" ]; then rm -rf "$session_dir"; fi
}

start_private_session() {
    session_dir=$1
    local xft_dpi=$2 desktop=$3 dbus=$4
    start_xvfb
    if [ -n "$xft_dpi" ]; then
        command -v xrdb >/dev/null || die "--xft-dpi needs xrdb (Debian: x11-xserver-utils)"
        printf 'Xft.dpi: %s\n' "$xft_dpi" | xrdb -nocpp -merge -
        xrdb -query | grep -q "^Xft.dpi:[[:space:]]*$xft_dpi\$" || die "xrdb did not set Xft.dpi"
    fi

    export HOME=$session_dir/home XDG_CONFIG_HOME=$session_dir/home/.config
    export XDG_CACHE_HOME=$session_dir/home/.cache XDG_DATA_HOME=$session_dir/home/.local/share
    export XDG_RUNTIME_DIR=$session_dir/run
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    unset QT_QPA_PLATFORM QT_QPA_PLATFORMTHEME SESSION_MANAGER
    unset DBUS_SESSION_BUS_ADDRESS XDG_CURRENT_DESKTOP DESKTOP_SESSION
    if [ -n "$desktop" ]; then export XDG_CURRENT_DESKTOP=$desktop; fi
    if [ "$dbus" = 1 ]; then
        command -v dbus-daemon >/dev/null || die "dbus-daemon not found (or use --no-dbus)"
        dbus-daemon --session --fork --nopidfile --print-address=4 --print-pid=5 \
            4>"$session_dir/bus.address" 5>"$session_dir/bus.pid"
        dbus_pid=$(head -1 "$session_dir/bus.pid")
        DBUS_SESSION_BUS_ADDRESS=$(head -1 "$session_dir/bus.address")
        export DBUS_SESSION_BUS_ADDRESS
    fi
}
