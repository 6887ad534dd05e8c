# shellcheck shell=bash
# Sourced by scripts/leakcheck.sh, from the top of the source tree: what an operator does to the
# window, step by step, with every field read back after each step. run_scenario WINDOW drives the
# program whose window WINDOW is on $DISPLAY with xdotool; the first step that fails ends it.
# Places are the design's, read from the form definition, and scaled to the window as shown.

# box[NAME]="X Y WIDTH HEIGHT": every control in the form's client coordinates, from the boxes
# scripts/formdesign.py gives in each parent's (bExit's counted from Panel1's, which comes first).
declare -A box=()
read_boxes() {
    local name x y w h parent form='' px py _
    while read -r name x y w h parent; do
        if [ "$parent" = - ]; then
            form=$name
        elif [ "$parent" != "$form" ]; then
            read -r px py _ <<<"${box[$parent]}"
            x=$((x + px)) y=$((y + py))
        fi
        box[$name]="$x $y $w $h"
    done < <(python3 scripts/formdesign.py)
    [ -n "${box[Form1]:-}" ] || { echo "!! no form Form1 in resources/main.ui" >&2; return 1; }
}
read_boxes
read -r _ _ design_width design_height <<<"${box[Form1]}"

# Points of a control, in design coordinates: its middle; the middle of a field's text, left of
# its spin button (a square about the field's height wide at its right end); and a point well
# inside each half of that button, which its diagonal splits: up is the upper-left triangle, down
# the lower-right one.
box_point() { # box_point NAME X Y: X and Y are sums of the box's x, y, w and h
    local x y w h
    read -r x y w h <<<"${box[$1]}"
    echo "$(($2)) $(($3))"
}
middle() { box_point "$1" 'x + w / 2' 'y + h / 2'; }
in_text() { box_point "$1" 'x + (w - h) / 2' 'y + h / 2'; }
up_half() { box_point "$1" 'x + w - 24' 'y + h / 2 - 7'; }
down_half() { box_point "$1" 'x + w - 10' 'y + h / 2 + 7'; }

window='' scale_x='' scale_y='' win_x='' win_y=''
at() {
    xdotool mousemove "$(awk -v o="$win_x" -v s="$scale_x" -v v="$1" 'BEGIN{printf "%d", o + v * s}')" \
        "$(awk -v o="$win_y" -v s="$scale_y" -v v="$2" 'BEGIN{printf "%d", o + v * s}')"
}
click() { at "$1" "$2"; xdotool click 1; sleep 0.2; }
hold() { at "$1" "$2"; xdotool mousedown 1; sleep "$3"; xdotool mouseup 1; sleep 0.2; }
# shellcheck disable=SC2046  # a point is two words on purpose
field() { click $(in_text "$1"); xdotool key ctrl+a; }

# Reading a field back: the focused field's text is selected and copied (Ctrl+A Ctrl+C) and read
# from the clipboard, which first holds a marker, so that a copy that never came is seen.
clip_marker='(nothing copied)'
# clipboard_holds marker|copy: waits, 30 s at most, until the clipboard holds the marker, or
# anything else (the copy), and prints what it holds.
clipboard_holds() {
    local text _
    for _ in $(seq 150); do
        text=$(xclip -selection clipboard -o 2>/dev/null || true)
        if { [ "$1" = marker ] && [ "$text" = "$clip_marker" ]; } ||
            { [ "$1" = copy ] && [ "$text" != "$clip_marker" ]; }; then
            printf '%s' "$text"
            return 0
        fi
        sleep 0.2
    done
    return 1
}
# xclip serves the marker from a process of its own, which must not hold the caller's output
# open (a reader of it would wait for that process to end), and which may take the clipboard a
# moment after xclip returns: the copy is asked for once the marker is there.
copy_focused() {
    printf '%s' "$clip_marker" | xclip -selection clipboard -i >/dev/null 2>&1
    clipboard_holds marker >/dev/null || { echo "!! the clipboard never held the marker" >&2; return 1; }
    xdotool key ctrl+a ctrl+c
    clipboard_holds copy || { echo "!! nothing was copied from the focused field" >&2; return 1; }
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

# shellcheck disable=SC2046  # a point is two words on purpose
run_scenario() {
    window=$1
    eval "$(xdotool getwindowgeometry --shell "$window")"
    win_x=$X win_y=$Y
    scale_x=$(awk -v w="$WIDTH" -v d="$design_width" 'BEGIN{print w / d}')
    scale_y=$(awk -v h="$HEIGHT" -v d="$design_height" 'BEGIN{print h / d}')

    # Every line is one step; set -e ends the check at the first that fails. The values: R M A C N.
    expect_all MessageLength 30 15 100 4 5
    field RingLength; xdotool type --delay 30 "45"
    expect_all RingLength 45 15 100 4 5
    xdotool key Tab ctrl+a; xdotool type --delay 30 -- "-3"
    expect_focused MessageLength -3                  # read as typed, not yet clamped
    xdotool key Tab Up Up Down                       # leaving clamps it to 1; 4 + 1 + 1 - 1
    expect_all ChannelsCount 45 1 100 5 5
    field AbonentsCount; xdotool type --delay 30 "99999"
    expect_focused AbonentsCount 99999               # the copy that is pasted next
    field NotifyLength; xdotool key ctrl+v
    expect_all NotifyLength 45 1 10000 5 99999       # both clamped once left
    field ChannelsCount; xdotool type --delay 30 "0"
    click $(middle But1)                             # divides by the typed 0: nothing changes
    expect_focused ChannelsCount 0
    click $(middle But2)                             # 46 * 10000 / (3650 * 60) = 2.1
    expect_focused ChannelsCount 2
    click $(middle But3)                             # 3650 * 60 * 2 / 46 = 9521.7
    expect_all ChannelsCount 45 1 9522 2 3650
    field ChannelsCount; xdotool key BackSpace
    click $(middle But1)                             # empty reads 1: 46 * 9522 / 60 > 3650
    expect_all ChannelsCount 45 1 9522 "" 3650
    click $(up_half ChannelsCount)
    expect_focused ChannelsCount 2                   # empty reads 1, one up
    click $(down_half ChannelsCount)
    expect_focused ChannelsCount 1
    hold $(up_half NotifyLength) 1.2                 # at the maximum: stays
    expect_focused NotifyLength 3650
    field RingLength; xdotool type --delay 30 "4"
    hold $(down_half RingLength) 2.5                 # one step, then repeats down to the minimum
    expect_focused RingLength 1
    xdotool key Up Up Down Page_Up Page_Down End Home Delete
    expect_all RingLength "" 1 9522 1 3650
    field MessageLength; xdotool type --delay 30 "12x+-"  # the x is refused
    expect_focused MessageLength "12+-"
    xdotool key ctrl+z
    expect_focused MessageLength 1
    xdotool key ctrl+shift+z                         # redo, as Qt binds it on X11
    expect_focused MessageLength "12+-"
    click $(middle But2)                             # R and M read 1: 2 * 9522 / 219000 -> 0 -> 1
    expect_all MessageLength "" "12+-" 9522 1 3650
    click $(middle But3)                             # 219000 * 1 / 2 -> 10000
    expect_all MessageLength "" "12+-" 10000 1 3650
    click $(middle But1)                             # 2 * 10000 / 1 / 60 = 333.3
    expect_all MessageLength "" "12+-" 10000 1 333
    click $(middle But1)
    expect_all MessageLength "" "12+-" 10000 1 333
    at $(middle But2); sleep 2                       # shows the hint
    at $(middle bExit); sleep 2
}

# shellcheck disable=SC2046  # a point is two words on purpose
press_exit_button() { click $(middle bExit); }
