#!/bin/bash
# screenshot.sh PROGRAM OUT.png [DPI]: shows PROGRAM's window on a private virtual screen (Xvfb)
# at DPI (the Xft.dpi resource, default 96) and saves a picture of the window to OUT.png.
set -euo pipefail
program=$1
out=$2
dpi=${3:-96}

display=
for n in $(seq 90 130); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
        display=":$n"
        break
    fi
done
[ -n "$display" ] || { echo "!! no free X display number" >&2; exit 1; }

# -noreset keeps the resources set below when the last client goes away.
Xvfb "$display" -screen 0 1280x1024x24 -noreset -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
program_pid=
cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
export DISPLAY=$display
for _ in $(seq 50); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
done
printf 'Xft.dpi: %s\n' "$dpi" | xrdb -nocpp -merge -

"$program" &
program_pid=$!
window=
for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --name 'KELVO' 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "!! the window did not appear" >&2; exit 1; }
sleep 0.5
mkdir -p "$(dirname "$out")"
import -window "$window" "$out"
echo ">> screenshot of the window at $dpi dpi: $out ($(xdotool getwindowgeometry "$window" | sed -n 's/ *Geometry: //p'))"
