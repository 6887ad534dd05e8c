#!/bin/bash
# Runs the real program under valgrind memcheck on a private virtual screen (Xvfb), drives it
# with xdotool (type, paste, step, hold, undo, every button), reads every field back through the
# clipboard after each step, ends it once through bExit and once through the close box, and fails
# on any field that does not read as expected, on any step that fails, and on any definitely or
# indirectly lost byte, or memory error, that scripts/valgrind-qt.supp does not cover.
# Logs: build/valgrind/*.log. LEAKCHECK_VALGRIND=0 drives the program without valgrind (quick).
set -eEuo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
source scripts/buildfolder.sh
trap 'echo "!! leak check failed at line $LINENO: $BASH_COMMAND" >&2' ERR

ensure_packages "${BUILD_PACKAGES[@]}" valgrind xvfb xauth x11-utils xdotool xclip python3
build=build/valgrind
configure_build . "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVO_WERROR=ON \
    -DBUILD_TESTING=OFF -DKELVO_BENCH=OFF
echo ">> building $build"
cmake --build "$build" --target KelvoCalculator
program=$build/app/KelvoCalculator
[ -x "$program" ] || { echo "!! $program was not built" >&2; exit 1; }

source scripts/xvfb.sh
start_xvfb 140
unset QT_QPA_PLATFORM
# The window's pixels go to the server through writev, where memcheck sees each byte, not through
# shared memory, where it sees none.
export QT_XCB_NO_MITSHM=1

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
# The button is split by its diagonal: up is the upper-left triangle, down the lower-right one.
up() { echo "281 $(($1 - 7))"; }
down() { echo "295 $(($1 + 7))"; }
but1="173 192" but2="173 228" but3="173 264" bexit="316 310"

# Reading a field back: the focused field's text is selected and copied (Ctrl+A Ctrl+C) and read
# from the clipboard, which first holds a marker, so that a copy that never came is seen.
clip_marker='(nothing copied)'
copy_focused() {
    printf '%s' "$clip_marker" | xclip -selection clipboard -i
    xdotool key ctrl+a ctrl+c
    local text
    for _ in $(seq 150); do
        text=$(xclip -selection clipboard -o 2>/dev/null || true)
        if [ "$text" != "$clip_marker" ]; then
            printf '%s' "$text"
            return 0
        fi
        sleep 0.2
    done
    echo "!! nothing was copied from the focused field" >&2
    return 1
}
# expect_focused NAME TEXT: the focused field, NAME, shows TEXT. An empty field copies nothing,
# so it gets a 7 typed at its end, must then read "7", and loses the 7 again.
expect_focused() {
    local name=$1 want=$2 got
    if [ -z "$want" ]; then
        xdotool key End
        xdotool type -- 7
        got=$(copy_focused)
        xdotool key BackSpace
        [ "$got" = 7 ] || { echo "!! $name reads \"${got%7}\", expected it empty" >&2; return 1; }
    else
        got=$(copy_focused)
        [ "$got" = "$want" ] || { echo "!! $name reads \"$got\", expected \"$want\"" >&2; return 1; }
    fi
    echo "   $name: \"$want\""
}
# expect_all FOCUSED R M A C N: reads the focused field, then every other field in tab order
# (Tab leaves each field, which clamps a number out of range), and ends where it started.
tab_order=(MessageLength ChannelsCount NotifyLength AbonentsCount RingLength)
expect_all() {
    local focused=$1 i start=-1
    local -A want=([RingLength]=$2 [MessageLength]=$3 [AbonentsCount]=$4 [ChannelsCount]=$5
        [NotifyLength]=$6)
    for i in "${!tab_order[@]}"; do [ "${tab_order[i]}" = "$focused" ] && start=$i; done
    [ "$start" -ge 0 ] || { echo "!! no field $focused" >&2; return 1; }
    for i in 0 1 2 3 4; do
        local name=${tab_order[(start + i) % 5]}
        expect_focused "$name" "${want[$name]}"
        xdotool key Tab
    done
}

# shellcheck disable=SC2086,SC2046  # the coordinates are two words on purpose
session() {
    local name=$1 ending=$2
    local log=$build/$name.log
    rm -f "$log"
    echo ">> $name: the program${valgrind:+ under valgrind}, ended through $ending"
    if [ -n "$valgrind" ]; then
        valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite,indirect \
            --errors-for-leak-kinds=definite,indirect --error-exitcode=99 \
            --child-silent-after-fork=yes --num-callers=40 --gen-suppressions=all \
            --suppressions=scripts/valgrind-qt.supp --log-file="$log" "$program" &
    else
        "$program" >"$log" 2>&1 &
    fi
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

    # Every line is one step; set -e ends the check at the first that fails. The values: R M A C N.
    expect_all MessageLength 30 15 100 4 5
    field $ring; xdotool type --delay 30 "45"
    expect_all RingLength 45 15 100 4 5
    xdotool key Tab ctrl+a; xdotool type --delay 30 -- "-3"
    expect_focused MessageLength -3                  # read as typed, not yet clamped
    xdotool key Tab Up Up Down                       # leaving clamps it to 1; 4 + 1 + 1 - 1
    expect_all ChannelsCount 45 1 100 5 5
    field $abonents; xdotool type --delay 30 "99999"
    expect_focused AbonentsCount 99999               # the copy that is pasted next
    field $notify; xdotool key ctrl+v
    expect_all NotifyLength 45 1 10000 5 99999       # both clamped once left
    field $channels; xdotool type --delay 30 "0"
    click $but1                                      # divides by the typed 0: nothing changes
    expect_focused ChannelsCount 0
    click $but2                                      # 46 * 10000 / (3650 * 60) = 2.1
    expect_focused ChannelsCount 2
    click $but3                                      # 3650 * 60 * 2 / 46 = 9521.7
    expect_all ChannelsCount 45 1 9522 2 3650
    field $channels; xdotool key BackSpace
    click $but1                                      # empty reads 1: 46 * 9522 / 60 > 3650
    expect_all ChannelsCount 45 1 9522 "" 3650
    click $(up 120)
    expect_focused ChannelsCount 2                   # empty reads 1, one up
    click $(down 120)
    expect_focused ChannelsCount 1
    hold $(up 152) 1.2                               # at the maximum: stays
    expect_focused NotifyLength 3650
    field $ring; xdotool type --delay 30 "4"
    hold $(down 24) 2.5                              # one step, then repeats down to the minimum
    expect_focused RingLength 1
    xdotool key Up Up Down Page_Up Page_Down End Home Delete
    expect_all RingLength "" 1 9522 1 3650
    field $message; xdotool type --delay 30 "12x+-"  # the x is refused
    expect_focused MessageLength "12+-"
    xdotool key ctrl+z
    expect_focused MessageLength 1
    xdotool key ctrl+shift+z                         # redo, as Qt binds it on X11
    expect_focused MessageLength "12+-"
    click $but2                                      # R and M read 1: 2 * 9522 / 219000 -> 0 -> 1
    expect_all MessageLength "" "12+-" 9522 1 3650
    click $but3                                      # 219000 * 1 / 2 -> 10000
    expect_all MessageLength "" "12+-" 10000 1 3650
    click $but1                                      # 2 * 10000 / 1 / 60 = 333.3
    expect_all MessageLength "" "12+-" 10000 1 333
    click $but1
    expect_all MessageLength "" "12+-" 10000 1 333
    at $but2; sleep 2                                # shows the hint
    at $bexit; sleep 2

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
    [ -z "$valgrind" ] || grep -E 'definitely lost:|indirectly lost:|ERROR SUMMARY:' "$log" |
        sed 's/^==[0-9]*== */   /'
    if [ "$status" -ne 0 ]; then
        echo "!! $name: the program ended with status $status; the records:" >&2
        sed -n '/HEAP SUMMARY/,$p' "$log" | head -n 300 >&2
        return 1
    fi
}

valgrind=1
[ "${LEAKCHECK_VALGRIND:-1}" != 0 ] || valgrind=
# Called straight, not in a condition, so that set -e holds inside: the first failure ends the check.
session leakcheck-exit-button bExit
session leakcheck-close-box "the close box"
if [ -z "$valgrind" ]; then
    echo ">> the program behaved as expected (no valgrind: LEAKCHECK_VALGRIND=0)"
    exit 0
fi
echo ">> leak check passed: nothing lost outside $(grep -c '^   [a-z_]*$' scripts/valgrind-qt.supp) suppressions"
