#!/bin/bash
# Start-up of the Windows build under wine, side by side with the plain Qt window built the same
# way (static Qt, mingw-w64): exec -> the titled window visible on the X server, in rounds A B A B
# after one warm-up round, on a private Xvfb under openbox with a fresh wine prefix and a warm
# wineserver (tests/windows/winesession.sh).
#
#   bench/startup/wine_startup.sh [ROUNDS]     (10; the Windows build must be in build/windows)
#
# Ends with "RESULT program=MS baseline=MS ratio=R" (medians; ratio of the pairwise ratios).
set -euo pipefail
cd "$(dirname "$0")/../.."
# shellcheck source=scripts/common.sh
source scripts/common.sh
rounds=${1:-10}
program=build/windows/app/KelvoCalculator.exe
baseline=build/windows/tests/windows/startup_baseline.exe
title="Расчет параметров оповещения KELVO"
for exe in "$program" "$baseline"; do
    [ -f "$exe" ] || die "$exe not built: scripts/windows-test.sh builds it"
done
# shellcheck source=tests/windows/winesession.sh
source tests/windows/winesession.sh
trap wine_session_stop EXIT
wine_session_start "$PWD/build/windows/wine-bench"

# A start under wine takes a few seconds; one that shows nothing for this long never will.
WINDOW_LIMIT=60
# once EXE: milliseconds from exec to its window being visible; the program is then ended.
once() {
    local start end pid deadline=$((SECONDS + WINDOW_LIMIT))
    start=$(date +%s%N)
    wine "$1" >/dev/null 2>&1 &
    pid=$!
    until xdotool search --onlyvisible --name "$title" >/dev/null 2>&1; do
        [ "$SECONDS" -lt "$deadline" ] || die "$1 showed no window within $WINDOW_LIMIT s"
        sleep 0.01
    done
    end=$(date +%s%N)
    kill "$pid" 2>/dev/null || true
    wineserver -k 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    wineserver -p
    wine cmd /c exit >/dev/null 2>&1 </dev/null
    echo $(((end - start) / 1000000))
}

once "$program" >/dev/null
once "$baseline" >/dev/null
a=() b=() r=()
for ((i = 1; i <= rounds; i++)); do
    pa=$(once "$program")
    pb=$(once "$baseline")
    echo "round $i: program $pa ms, baseline $pb ms"
    a+=("$pa") b+=("$pb") r+=("$(awk -v x="$pa" -v y="$pb" 'BEGIN { printf "%.3f", x / y }')")
done
echo "RESULT program=$(printf '%s\n' "${a[@]}" | median) baseline=$(printf '%s\n' "${b[@]}" | median) ratio=$(printf '%s\n' "${r[@]}" | median)"
