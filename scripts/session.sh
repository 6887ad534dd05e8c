# shellcheck shell=bash
# Sourced by the scripts that run the program in a desktop session of its own, so that nothing of
# the caller's desktop reaches it: the start-up benchmarks and the screen-reader tests.
#   start_private_session DIR [--xft-dpi D] [--desktop NAME] [--no-bus] [--accessibility]
#       a private Xvfb (scripts/xvfb.sh; screen $XVFB_SCREEN), a fresh home and runtime folder
#       under DIR, a private session bus unless --no-bus, and with --accessibility the AT-SPI bus,
#       ready to give its address; the X resource Xft.dpi D and XDG_CURRENT_DESKTOP NAME when given
#   stop_private_session   ends them all and removes DIR; it runs on exit (a caller with its own
#       exit trap calls it)
# Every wait is bounded: the AT-SPI bus answers within 10 s or the script ends, saying so.
# shellcheck source=scripts/xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
session_dir='' session_bus_pid='' session_atspi_pid=''
stop_private_session() {
    if [ -n "$session_atspi_pid" ]; then
        kill "$session_atspi_pid" 2>/dev/null || true
        wait "$session_atspi_pid" 2>/dev/null || true
    fi
    if [ -n "$session_bus_pid" ]; then kill "$session_bus_pid" 2>/dev/null || true; fi
    stop_xvfb
    if [ -n "$session_dir" ]; then rm -rf "$session_dir"; fi
    session_dir='' session_bus_pid='' session_atspi_pid=''
}
trap stop_private_session EXIT

start_private_session() {
    session_dir=$1
    shift
    local xft_dpi='' desktop='' bus=1 accessibility=0
    while [ $# -gt 0 ]; do
        case $1 in
            --xft-dpi) xft_dpi=${2:?}; shift 2 ;;
            --desktop) desktop=${2:?}; shift 2 ;;
            --no-bus) bus=0; shift ;;
            --accessibility) accessibility=1; shift ;;
            *) die "start_private_session: unknown option $1" ;;
        esac
    done
    [ "$accessibility" = 0 ] || [ "$bus" = 1 ] || die "the AT-SPI bus needs the session bus"

    export HOME=$session_dir/home XDG_CONFIG_HOME=$session_dir/home/.config
    export XDG_CACHE_HOME=$session_dir/home/.cache XDG_DATA_HOME=$session_dir/home/.local/share
    export XDG_RUNTIME_DIR=$session_dir/run
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    unset QT_QPA_PLATFORM QT_QPA_PLATFORMTHEME SESSION_MANAGER
    unset DBUS_SESSION_BUS_ADDRESS XDG_CURRENT_DESKTOP DESKTOP_SESSION
    if [ -n "$desktop" ]; then export XDG_CURRENT_DESKTOP=$desktop; fi

    start_xvfb
    if [ -n "$xft_dpi" ]; then
        command -v xrdb >/dev/null || die "Xft.dpi needs xrdb (Debian: x11-xserver-utils)"
        printf 'Xft.dpi: %s\n' "$xft_dpi" | xrdb -nocpp -merge -
        xrdb -query | grep -q "^Xft.dpi:[[:space:]]*$xft_dpi\$" || die "xrdb did not set Xft.dpi"
    fi

    if [ "$bus" = 1 ]; then
        command -v dbus-daemon >/dev/null || die "dbus-daemon not found (Debian: dbus-daemon)"
        # It forks once it listens, having written its address and process id.
        dbus-daemon --session --fork --nopidfile --print-address=4 --print-pid=5 \
            4>"$session_dir/bus.address" 5>"$session_dir/bus.pid"
        session_bus_pid=$(head -1 "$session_dir/bus.pid")
        DBUS_SESSION_BUS_ADDRESS=$(head -1 "$session_dir/bus.address")
        export DBUS_SESSION_BUS_ADDRESS
    fi
    if [ "$accessibility" = 1 ]; then
        local launcher=/usr/libexec/at-spi-bus-launcher _
        if [ ! -x "$launcher" ] || ! command -v dbus-send >/dev/null; then
            die "the AT-SPI bus needs $launcher and dbus-send (Debian: at-spi2-core, dbus-bin)"
        fi
        "$launcher" --launch-immediately >"$session_dir/atspi.log" 2>&1 &
        session_atspi_pid=$!
        # Ready once the session bus has it give the accessibility bus's address.
        for _ in $(seq 100); do
            dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
                org.a11y.Bus.GetAddress >/dev/null 2>&1 && return 0
            sleep 0.1
        done
        die "the AT-SPI bus did not answer within 10 s: $(tail -n 3 "$session_dir/atspi.log")"
    fi
}
