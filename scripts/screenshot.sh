#!/bin/bash
# screenshot.sh PROGRAM OUT.png [DPI]: shows PROGRAM's window on a private virtual screen (Xvfb)
# at DPI (the Xft.dpi resource, default 96) and saves a picture of the window to OUT.png.
set -euo pipefail
program=$1
out=$2
dpi=${3:-96}

source "$(dirname "$0")/xvfb.sh"
start_xvfb 90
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
