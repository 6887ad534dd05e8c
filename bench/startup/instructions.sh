#!/bin/bash
# Instructions the calculator and the plain Qt window each take to start, counted with callgrind
# from exec until the window is idle, on a private Xvfb with a fresh home and session bus (as
# startup_bench.sh runs them). Each thread is counted apart (--separate-threads=yes) and the same
# ones are reported for both sides: the main thread, and all threads together.
#
#   bench/startup/instructions.sh [options] [PROGRAM [ARG...]]
#
# PROGRAM defaults to build/release/app/KelvoCalculator, built first (Release). The window is idle
# when it is mapped and the process has used under a tenth of a core for --quiet seconds; it is
# then ended with SIGTERM, so that nothing of the exit is counted.
#
# Options:
#   -n N             runs of each, alternating A B; the medians are reported       [3]
#   --xft-dpi D      set the X resource Xft.dpi                                   [not set]
#   --desktop NAME   set XDG_CURRENT_DESKTOP, e.g. GNOME
#   --no-dbus        no session bus (default: a private one, as on a desktop)
#   --quiet S        seconds under 10 % of a core that count as idle              [2]
#   --keep DIR       keep the callgrind files in DIR
# Ends with lines "INSTR name=... main=... all=... threads=..." (medians).
set -euo pipefail
# shellcheck source=scripts/common.sh
source "$(dirname "$0")/../../scripts/common.sh"

runs=3 xft_dpi='' desktop='' dbus=1 quiet=2 keep=''
while [ $# -gt 0 ]; do
    case $1 in
        -n) runs=${2:?}; shift 2 ;;
        --xft-dpi) xft_dpi=${2:?}; shift 2 ;;
        --desktop) desktop=${2:?}; shift 2 ;;
        --no-dbus) dbus=0; shift ;;
        --quiet) quiet=${2:?}; shift 2 ;;
        --keep) keep=$(abspath "${2:?}"); shift 2 ;;
        -h | --help) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
        --) shift; break ;;
        -*) die "unknown option $1 (try --help)" ;;
        *) break ;;
    esac
done
[[ $runs =~ ^[1-9][0-9]*$ ]] || die "-n takes a whole number of at least 1"
program=()
[ $# -gt 0 ] && program=("$(abspath "$1")" "${@:2}")

cd "$(dirname "$0")/../.."
source scripts/deps.sh
source scripts/buildfolder.sh
source scripts/session.sh
ensure_packages "${BUILD_PACKAGES[@]}" valgrind xvfb x11-xserver-utils x11-utils xdotool \
    dbus-daemon

helpers=build/startup-bench
configure_build bench/startup "$helpers" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$helpers" --target startup_baseline >/dev/null || die "cannot build bench/startup"
baseline=$PWD/$helpers/startup_baseline
if [ ${#program[@]} -eq 0 ]; then
    release=build/release
    configure_build . "$release" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
        -DKELVO_BENCH=OFF >/dev/null
    cmake --build "$release" --target KelvoCalculator >/dev/null || die "cannot build $release"
    program=("$PWD/$release/app/KelvoCalculator")
fi

tmp=$(mktemp -d /tmp/kelvo-instructions.XXXXXX)
child=''
cleanup() {
    [ -n "$child" ] && kill "$child" 2>/dev/null
    stop_private_session
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

session=("$tmp")
[ -z "$xft_dpi" ] || session+=(--xft-dpi "$xft_dpi")
[ -z "$desktop" ] || session+=(--desktop "$desktop")
[ "$dbus" = 1 ] || session+=(--no-bus)
start_private_session "${session[@]}"

# Under valgrind a start takes a minute at most here; a window busy for longer never goes idle.
IDLE_LIMIT=300
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null; }

declare -A got # got[slot,run,main|all|threads]
count_one() { # count_one SLOT RUN
    local slot=$1 run=$2 out=$tmp/cg.$1.$2
    local -a cmd
    if [ "$slot" = 0 ]; then cmd=("${program[@]}"); else cmd=("$baseline"); fi
    mkdir "$out"
    valgrind --tool=callgrind --separate-threads=yes --callgrind-out-file="$out/callgrind.out" \
        "${cmd[@]}" >>"$tmp/programs.log" 2>&1 &
    child=$!
    wait_for_window "$child" 60 >/dev/null || die "${cmd[0]} showed no window"
    # Idle: under a tenth of one core used over the quiet period (ticks are 1/100 s). Not none:
    # the focused field's cursor blinks, a repaint of a few hundred thousand instructions.
    local -a ticks=()
    local samples=$((quiet * 4)) deadline=$((SECONDS + IDLE_LIMIT))
    while :; do
        [ "$SECONDS" -lt "$deadline" ] || die "${cmd[0]} was not idle within $IDLE_LIMIT s"
        sleep 0.25
        ticks+=("$(cpu_ticks "$child")")
        local n=${#ticks[@]}
        if [ "$n" -gt "$samples" ] &&
            [ $((ticks[n - 1] - ticks[n - 1 - samples])) -le $((quiet * 10)) ]; then
            break
        fi
    done
    kill -TERM "$child"
    wait "$child" 2>/dev/null || true
    child=
    local files=("$out"/callgrind.out-*)
    [ -f "${files[0]}" ] || die "callgrind wrote no thread's counts for ${cmd[0]}"
    # The thread numbered 1 is the main thread; every file's summary is one thread's total.
    local main all threads
    main=$(awk '/^summary:/ { print $2 }' "$out"/callgrind.out-01)
    all=$(awk '/^summary:/ { s += $2 } END { print s }' "${files[@]}")
    threads=${#files[@]}
    got[$slot,$run,main]=$main got[$slot,$run,all]=$all got[$slot,$run,threads]=$threads
    printf '  %-3s %-18s main %6.1f M  all threads %6.1f M  (%d threads: %s M)\n' "$run" \
        "$(basename "${cmd[0]}")" "$(awk -v v="$main" 'BEGIN { print v / 1e6 }')" \
        "$(awk -v v="$all" 'BEGIN { print v / 1e6 }')" "$threads" \
        "$(awk '/^summary:/ { printf "%s%.1f", n++ ? " " : "", $2 / 1e6 }' "${files[@]}")"
    if [ -n "$keep" ]; then
        mkdir -p "$keep"
        for f in "${files[@]}"; do cp "$f" "$keep/$(basename "${cmd[0]}").$run.${f##*/}"; done
    fi
}

echo "# instructions: callgrind, exec until idle (mapped, then ${quiet} s under 10 % CPU);" \
    "Xvfb ${xft_dpi:+Xft.dpi $xft_dpi, }${desktop:+desktop $desktop, }session bus" \
    "$([ "$dbus" = 1 ] && echo private || echo none); $runs runs A B"
echo "# A = ${program[*]}"
echo "# B = $baseline"
for ((r = 1; r <= runs; r++)); do count_one 0 "$r"; count_one 1 "$r"; done
for slot in 0 1; do
    line="INSTR name=$(basename "$([ "$slot" = 0 ] && echo "${program[0]}" || echo "$baseline")")"
    for what in main all threads; do
        line+=" $what=$(for ((r = 1; r <= runs; r++)); do echo "${got[$slot,$r,$what]}"; done |
            median)"
    done
    echo "$line"
done
