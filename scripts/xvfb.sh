# shellcheck shell=bash
# Sourced by the scripts that need a screen of their own.
#   start_xvfb             starts a private Xvfb (screen $XVFB_SCREEN as -screen 0 takes it,
#                          1280x1024x24 by default) on a display number the server picks itself
#                          (-displayfd: two runs never collide) and exports DISPLAY, or the
#                          variable $XVFB_EXPORT names for a server beside the first (the wine
#                          suites' screen); called again, it starts another
#   wait_for_window PID [SECONDS]   prints the id of the first visible window of process PID
#   stop_xvfb              ends every server started, and the program whose process id the
#                          caller put in program_pid; it runs on exit (a caller with its own exit
#                          trap calls it)
# Without an XDG_RUNTIME_DIR (as root, say) it makes a private one, which Qt otherwise warns about.
# shellcheck source=scripts/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
program_pid=
XVFB_PIDS=()
XVFB_DIRS=()
XVFB_RUNTIME_DIR=
stop_xvfb() {
    if [ -n "$program_pid" ]; then kill "$program_pid" 2>/dev/null || true; fi
    local pid
    for pid in "${XVFB_PIDS[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    if [ ${#XVFB_DIRS[@]} -gt 0 ]; then rm -rf "${XVFB_DIRS[@]}"; fi
    if [ -n "$XVFB_RUNTIME_DIR" ]; then rm -rf "$XVFB_RUNTIME_DIR"; fi
    program_pid='' XVFB_PIDS=() XVFB_DIRS=() XVFB_RUNTIME_DIR=''
}
trap stop_xvfb EXIT

start_xvfb() {
    local variable=${XVFB_EXPORT:-DISPLAY} dir pid
    command -v Xvfb >/dev/null || die "Xvfb not found (Debian: xvfb)"
    dir=$(mktemp -d /tmp/kelvo-xvfb.XXXXXX)
    XVFB_DIRS+=("$dir")
    # The server writes its display number to fd 3 once it takes connections. -noreset keeps the
    # resources set with xrdb when the last client goes away.
    Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1280x1024x24}" -noreset -nolisten tcp 3>"$dir/display" \
        >"$dir/xvfb.log" 2>&1 &
    pid=$!
    XVFB_PIDS+=("$pid")
    local _
    for _ in $(seq 200); do
        [ -s "$dir/display" ] && break
        kill -0 "$pid" 2>/dev/null || die "Xvfb failed: $(tail -n 3 "$dir/xvfb.log")"
        sleep 0.05
    done
    [ -s "$dir/display" ] || die "Xvfb did not start within 10 s"
    export "$variable=:$(head -n 1 "$dir/display")"
    if [ "$variable" = DISPLAY ]; then unset WAYLAND_DISPLAY; fi
    if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
        XVFB_RUNTIME_DIR=$(mktemp -d)
        export XDG_RUNTIME_DIR=$XVFB_RUNTIME_DIR
    fi
}

# Fails (status 1, with a line on stderr) when the process ends first or shows nothing within
# SECONDS (60 by default). A window is found by the process id Qt publishes in _NET_WM_PID, which
# under valgrind is the program's own.
wait_for_window() {
    local pid=$1 seconds=${2:-60} window i
    for ((i = 0; i < seconds * 10; i++)); do
        window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1 || true)
        if [ -n "$window" ]; then
            echo "$window"
            return 0
        fi
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "!! process $pid ended before it showed a window" >&2
            return 1
        fi
        sleep 0.1
    done
    echo "!! process $pid showed no window within $seconds s" >&2
    return 1
}
