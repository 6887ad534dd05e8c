# Sourced by the scripts that need a screen. start_xvfb N starts a private Xvfb on the first free
# display number from N on and exports DISPLAY; on exit it ends, with the program whose process id
# the caller has put in program_pid. Without an XDG_RUNTIME_DIR (as root, say) it makes a private
# one for the session, which Qt otherwise warns about.
program_pid=
XVFB_PID=
XVFB_RUNTIME_DIR=
stop_xvfb() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
    [ -n "$XVFB_RUNTIME_DIR" ] && rm -rf "$XVFB_RUNTIME_DIR"
    return 0
}
trap stop_xvfb EXIT

start_xvfb() {
    local n display=
    for n in $(seq "$1" $(($1 + 40))); do
        if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
            display=":$n"
            break
        fi
    done
    [ -n "$display" ] || { echo "!! no free X display number" >&2; exit 1; }
    # -noreset keeps the resources set with xrdb when the last client goes away.
    Xvfb "$display" -screen 0 1280x1024x24 -noreset -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    export DISPLAY=$display
    unset WAYLAND_DISPLAY
    if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
        XVFB_RUNTIME_DIR=$(mktemp -d)
        export XDG_RUNTIME_DIR=$XVFB_RUNTIME_DIR
    fi
    for _ in $(seq 50); do
        xdpyinfo >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "!! Xvfb did not start on $display" >&2
    exit 1
}
