#!/bin/bash
# screenshot.sh PROGRAM OUT.png [DPI]: shows PROGRAM's window on a private virtual screen (Xvfb)
# at DPI (the Xft.dpi resource, default 96) and saves a picture of the window to OUT.png.
set -euo pipefail
program=$1
out=$2
dpi=${3:-96}

# shellcheck source=scripts/xvfb.sh
source "$(dirname "$0")/xvfb.sh"
start_xvfb
printf 'Xft.dpi: %s\n' "$dpi" | xrdb -nocpp -merge -

"$program" &
program_pid=$!
window=$(wait_for_window "$program_pid" 10) || die "the window did not appear"
sleep 0.5
mkdir -p "$(dirname "$out")"
import -window "$window" "$out"
echo ">> screenshot of the window at $dpi dpi: $out ($(xdotool getwindowgeometry "$window" | sed -n 's/ *Geometry: //p'))"
