#!/bin/bash
# Runs the real program under valgrind memcheck on a private virtual screen (Xvfb), drives it
# with xdotool (type, paste, step, every button), ends it once through bExit and once through
# the close box, and fails on any definitely or indirectly lost byte, or memory error, that
# scripts/valgrind-qt.supp does not cover. Logs: build/valgrind/*.log.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
source scripts/buildfolder.sh

ensure_packages "${BUILD_PACKAGES[@]}" valgrind xvfb xauth x11-utils xdotool python3
build=build/valgrind
configure_build . "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVO_WERROR=ON \
    -DBUILD_TESTING=OFF -DKELVO_BENCH=OFF
if ! cmake --build "$build" --target help | grep -q '^KelvoCalculator:'; then
    echo ">> leak check skipped: there is no KelvoCalculator program to run yet"
    exit 0
fi
echo ">> building $build"
cmake --build "$build" --target KelvoCalculator
program=$build/app/KelvoCalculator
[ -x "$program" ] || { echo ">> leak check skipped: $program was not built"; exit 0; }

source scripts/xvfb.sh
start_xvfb 140
unset QT_QPA_PLATFORM

# What the close box does: the window manager's WM_DELETE_WINDOW message (there is no manager).
close_window() {
    python3 - "$1" <<'PY'
import ctypes, sys
x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x.XFlush.argtypes = [ctypes.c_void_p]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]
class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]
d = x.XOpenDisplay(None)
if not d:
    sys.exit("cannot open the display")
ev = ClientMessage(type=33, window=int(sys.argv[1]), format=32)
ev.message_type = x.XInternAtom(d, b"WM_PROTOCOLS", 0)
ev.data[0] = x.XInternAtom(d, b"WM_DELETE_WINDOW", 0)
x.XSendEvent(d, ev.window, 0, 0, ctypes.byref(ev))
x.XFlush(d)
x.XCloseDisplay(d)
PY
}

# Design coordinates (the form is 346 x 333 at 120 ppi) scaled to the window as shown.
window='' scale_x='' scale_y='' win_x='' win_y=''
at() {
    xdotool mousemove "$(awk -v o="$win_x" -v s="$scale_x" -v v="$1" 'BEGIN{printf "%d", o + v * s}')" \
        "$(awk -v o="$win_y" -v s="$scale_y" -v v="$2" 'BEGIN{printf "%d", o + v * s}')"
}
click() { at "$1" "$2"; xdotool click 1; sleep 0.2; }
hold() { at "$1" "$2"; xdotool mousedown 1; sleep "$3"; xdotool mouseup 1; sleep 0.2; }
field() { click "$1" "$2"; xdotool key ctrl+a; }
# The middle of each field, of its up and down halves (given the field's middle) and of the buttons.
ring="250 24" message="250 56" abonents="250 88" channels="250 120" notify="250 152"
up() { echo "$((210 + 95 - 7)) $(($1 - 6))"; }
down() { echo "$((210 + 95 - 7)) $(($1 + 6))"; }
but1="173 192" but2="173 228" but3="173 264" bexit="316 310"

session() {
    local name=$1 ending=$2
    local log=$build/$name.log
    rm -f "$log"
    echo ">> $name: the program under valgrind, ended through $ending"
    valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite,indirect \
        --errors-for-leak-kinds=definite,indirect --error-exitcode=99 \
        --child-silent-after-fork=yes --num-callers=40 --gen-suppressions=all \
        --suppressions=scripts/valgrind-qt.supp --log-file="$log" "$program" &
    program_pid=$!
    window=
    for _ in $(seq 300); do
        window=$(xdotool search --onlyvisible --name 'KELVO' 2>/dev/null | head -n 1 || true)
        [ -n "$window" ] && break
        kill -0 "$program_pid" 2>/dev/null || break
        sleep 0.2
    done
    [ -n "$window" ] || { echo "!! the window did not appear (see $log)" >&2; return 1; }
    sleep 1
    eval "$(xdotool getwindowgeometry --shell "$window")"
    win_x=$X win_y=$Y
    scale_x=$(awk -v w="$WIDTH" 'BEGIN{print w / 346}')
    scale_y=$(awk -v h="$HEIGHT" 'BEGIN{print h / 333}')

    # shellcheck disable=SC2086,SC2046  # the coordinates are two words on purpose
    {
        field $ring; xdotool type --delay 30 "45"
        xdotool key Tab; xdotool key ctrl+a; xdotool type --delay 30 -- "-3"
        xdotool key Tab Up Up Down
        field $abonents; xdotool type --delay 30 "99999"
        xdotool key ctrl+a ctrl+c
        field $notify; xdotool key ctrl+v
        field $channels; xdotool type --delay 30 "0"
        click $but1; click $but2; click $but3
        field $channels; xdotool key BackSpace
        click $but1
        click $(up 120); click $(down 120); hold $(up 152) 1.2; hold $(down 24) 0.6
        xdotool key Up Down Page_Up Page_Down Home End Delete
        field $message; xdotool type --delay 30 "12x+-"
        xdotool key ctrl+z ctrl+y
        click $but2; click $but3; click $but1; click $but1
        at $but2; sleep 2  # shows the hint
        at $bexit; sleep 2
    }
    case $ending in
        bExit) click $bexit ;;
        *) close_window "$window" ;;
    esac
    local status=0 waited=0
    while kill -0 "$program_pid" 2>/dev/null && [ "$waited" -lt 120 ]; do
        sleep 0.5
        waited=$((waited + 1))
    done
    if kill -0 "$program_pid" 2>/dev/null; then
        echo "!! $name: the program did not end after $ending" >&2
        return 1
    fi
    wait "$program_pid" || status=$?
    program_pid=
    grep -E 'definitely lost:|indirectly lost:|ERROR SUMMARY:' "$log" | sed 's/^==[0-9]*== */   /'
    if [ "$status" -ne 0 ]; then
        echo "!! $name: valgrind found leaks or memory errors (exit $status); the records:" >&2
        sed -n '/HEAP SUMMARY/,$p' "$log" | head -n 300 >&2
        return 1
    fi
}

failed=0
session leakcheck-exit-button bExit || failed=1
session leakcheck-close-box "the close box" || failed=1
if [ "$failed" -ne 0 ]; then
    echo "!! leak check failed; full logs in $build/" >&2
    exit 1
fi
echo ">> leak check passed: nothing lost outside $(grep -c '^   [a-z_]*$' scripts/valgrind-qt.supp) suppressions"
