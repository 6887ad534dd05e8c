#!/bin/bash
# Start-up time and memory of the calculator side by side with a plain Qt window, on a private
# Xvfb: exec -> window mapped, exec -> first paint done, and VmRSS one second after the map.
#
#   bench/startup/startup_bench.sh [options] [PROGRAM [ARG...]]
#
# PROGRAM defaults to build/release/app/KelvoCalculator, which is then built first (incrementally,
# configured like scripts/run.sh). The baseline and the probe are built from bench/startup into
# build/startup-bench (Release). Runs alternate A B A B: one warm-up round, then N rounds.
#
# Options:
#   -n N             measured rounds                                              [10]
#   -w N             warm-up rounds, not counted                                  [1]
#   --xft-dpi D      set the X resource Xft.dpi (Qt scales windows by D/96)       [not set]
#   --baseline PATH  the window to compare with         [build/startup-bench/startup_baseline]
#   --rss-delay S    seconds after the map to read VmRSS                          [1]
#   --settle-gap MS  first paint is done at the last damage before a pause of MS  [100]
#   --screen WxHxD   Xvfb screen                                                  [1280x1024x24]
#   --desktop NAME   set XDG_CURRENT_DESKTOP, e.g. GNOME: Qt then picks that desktop's theme
#   --manager CMD    run a window manager first, a shell command, e.g. openbox or
#                    'xfsettingsd --no-daemon & exec xfwm4' (mapped is then the frame's map)
#   --weston         run both under XWayland, weston (nested on the Xvfb) their manager; the
#                    bench then runs in a mount and network namespace of its own (unshare: as
#                    root, or with user namespaces), as XWayland takes the first free display
#   --framed-first CMD  with a manager, start CMD (a shell command, e.g. xlogo) before the
#                    runs and wait until the manager has framed its window: the program predicts
#                    its own frame from a framed window on the screen (kwin_x11 and fluxbox state
#                    the frame only after the map). The header then names the window and the
#                    frame the manager published for it; it stays open through every run
#   --no-dbus        no session bus (default: a private one, as on a desktop)
#   --tsv FILE       append one row per measured run
#   --trace DIR      write the probe's trace of each run to DIR (NAME.ROUND.trace): every
#                    event of the window and its frame, in ms from the exec
#   -q               no line per run
# Ends with lines "RESULT ..." (medians) and "RATIO ..." (medians of the pairwise ratios A/B).
set -euo pipefail
# shellcheck source=scripts/common.sh
source "$(dirname "$0")/../../scripts/common.sh"

rounds=10 warmup=1 xft_dpi='' baseline='' rss_delay=1 settle_gap=100 screen=1280x1024x24
dbus=1 tsv='' quiet=0 desktop='' manager='' weston=0 framed_first='' trace=''
args=("$@") origin=$PWD self=$(abspath "$0")
while [ $# -gt 0 ]; do
    case $1 in
        -n) rounds=${2:?}; shift 2 ;;
        -w) warmup=${2:?}; shift 2 ;;
        --xft-dpi) xft_dpi=${2:?}; shift 2 ;;
        --baseline) baseline=$(abspath "${2:?}"); shift 2 ;;
        --rss-delay) rss_delay=${2:?}; shift 2 ;;
        --settle-gap) settle_gap=${2:?}; shift 2 ;;
        --screen) screen=${2:?}; shift 2 ;;
        --no-dbus) dbus=0; shift ;;
        --desktop) desktop=${2:?}; shift 2 ;;
        --manager) manager=${2:?}; shift 2 ;;
        --weston) weston=1; shift ;;
        --framed-first) framed_first=${2:?}; shift 2 ;;
        --tsv) tsv=$(abspath "${2:?}"); shift 2 ;;
        --trace) trace=$(abspath "${2:?}"); shift 2 ;;
        -q) quiet=1; shift ;;
        -h | --help) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
        --) shift; break ;;
        -*) die "unknown option $1 (try --help)" ;;
        *) break ;;
    esac
done
[ "$weston" = 0 ] || [ -z "$manager" ] || die "--weston is a manager of its own: not with --manager"
[ -z "$framed_first" ] || [ -n "$manager" ] || [ "$weston" = 1 ] ||
    die "--framed-first needs a manager to frame its window (--manager or --weston)"
for v in "$rounds" "$warmup"; do [[ $v =~ ^[0-9]+$ ]] || die "-n and -w take whole numbers"; done
[ "$rounds" -ge 1 ] || die "-n must be at least 1"
[ -z "$trace" ] || mkdir -p "$trace" || die "cannot make $trace"
program=()
if [ $# -gt 0 ]; then
    program=("$(abspath "$1")" "${@:2}")
fi

cd "$(dirname "$0")/../.."
source scripts/deps.sh
source scripts/buildfolder.sh
source scripts/session.sh
ensure_packages "${BUILD_PACKAGES[@]}" xvfb x11-xserver-utils dbus-daemon libx11-dev \
    libxdamage-dev
if [ "$weston" = 1 ] && [ -z "${KELVO_BENCH_NAMESPACE:-}" ]; then
    ensure_packages weston xwayland util-linux
    # A fresh /tmp/.X11-unix and no other server's abstract socket: XWayland's display is its own.
    user=()
    [ "$(id -u)" = 0 ] || user=(--user --map-root-user)
    cd "$origin"
    exec env KELVO_BENCH_NAMESPACE=1 unshare "${user[@]}" --mount --net --propagation private \
        sh -c 'mkdir -p /tmp/.X11-unix && mount -t tmpfs -o mode=1777 kelvo-x11 /tmp/.X11-unix &&
            exec "$@"' sh "$self" "${args[@]}"
fi

helpers=build/startup-bench
configure_build bench/startup "$helpers" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$helpers" >/dev/null || die "cannot build bench/startup"
probe=$PWD/$helpers/startup_mapprobe
[ -x "$probe" ] || die "the probe was not built: it needs libx11-dev and libxdamage-dev"
[ -n "$baseline" ] || baseline=$PWD/$helpers/startup_baseline

if [ ${#program[@]} -eq 0 ]; then
    release=build/release
    configure_build . "$release" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
        -DKELVO_BENCH=OFF >/dev/null
    cmake --build "$release" --target KelvoCalculator >/dev/null ||
        die "cannot build $release/app/KelvoCalculator (name another program to measure)"
    program=("$PWD/$release/app/KelvoCalculator")
fi

# A fresh home and bus for the whole run, so nothing of the caller's desktop leaks in.
tmp=$(mktemp -d /tmp/kelvo-startup.XXXXXX)
groups=() # the process groups started here: the manager, the framed window
stop_all() {
    local g
    for g in "${groups[@]}"; do kill -- -"$g" 2>/dev/null || true; done
    stop_private_session
}
trap stop_all EXIT
trap 'exit 130' INT TERM HUP

XVFB_SCREEN=$screen
session=("$tmp")
[ -z "$xft_dpi" ] || session+=(--xft-dpi "$xft_dpi")
[ -z "$desktop" ] || session+=(--desktop "$desktop")
[ "$dbus" = 1 ] || session+=(--no-bus)
start_private_session "${session[@]}"
if [ -n "$manager" ]; then
    command -v xprop >/dev/null || die "--manager needs xprop (Debian: x11-utils)"
    setsid sh -c "$manager" >"$tmp/manager.log" 2>&1 &
    groups+=($!)
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.1
    done
    xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || die "the manager did not start"
    sleep 1 # it finishes setting up a moment after it announces itself
fi
if [ "$weston" = 1 ]; then
    setsid weston --backend=x11-backend.so --use-pixman \
        --no-config --socket=kelvo-bench --idle-time=0 --width=1280 --height=1024 --xwayland \
        >"$tmp/manager.log" 2>&1 &
    groups+=($!)
    xwayland=''
    for _ in $(seq 200); do
        [[ $(cat "$tmp/manager.log") =~ xserver\ listening\ on\ display\ (:[0-9]+) ]] &&
            xwayland=${BASH_REMATCH[1]} && break
        sleep 0.05
    done
    [ -n "$xwayland" ] || die "weston did not start: $(tail -3 "$tmp/manager.log")"
    resources=$(xrdb -query)
    export DISPLAY=$xwayland # XWayland starts at its first client, and its manager with it
    [ -z "$resources" ] || xrdb -nocpp -merge - <<<"$resources"
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.1
    done
    xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || die "weston's manager did not start"
    manager=weston
fi
framed_note=''
if [ -n "$framed_first" ]; then
    listed() { # the windows in the manager's _NET_CLIENT_LIST, one a line
        xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -o '0x[0-9a-f]*' || true
    }
    before=$(listed)
    setsid sh -c "$framed_first" >"$tmp/framed.log" 2>&1 &
    groups+=($!)
    framed=''
    for _ in $(seq 100); do
        framed=$(comm -13 <(sort <<<"$before") <(listed | sort) | head -1)
        [ -n "$framed" ] && break
        sleep 0.1
    done
    [ -n "$framed" ] ||
        die "no new window in the manager's _NET_CLIENT_LIST within 10 s of '$framed_first'"
    # A manager that publishes frames does so once it has framed the window; wait for it.
    extents=''
    for _ in $(seq 30); do
        extents=$(xprop -id "$framed" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/^.* = //p')
        [ -n "$extents" ] && break
        sleep 0.1
    done
    sleep 0.5 # the manager draws the frame and settles before the first run
    framed_note="; framed first: $framed_first, window $framed, frame ${extents:-not published} (_NET_FRAME_EXTENTS)"
fi

kv() { # kv KEY LINE -> the value of KEY=value
    local re="(^| )$1=([^ ]*)"
    [[ $2 =~ $re ]] && echo "${BASH_REMATCH[2]}"
}
stats() { # numbers, one a line -> "median min max"
    local -a v
    mapfile -t v < <(grep . | sort -g)
    [ ${#v[@]} -gt 0 ] || { echo nan nan nan; return 0; }
    echo "$(printf '%s\n' "${v[@]}" | median) ${v[0]} ${v[-1]}"
}

names=("$(basename "${program[0]}")" "$(basename "$baseline")")
[ "${names[0]}" = "${names[1]}" ] && names[1]="${names[1]}(B)"
declare -A got # got[slot,round,metric]
run_one() {    # run_one SLOT ROUND
    local slot=$1 round=$2 out
    local -a cmd
    if [ "$slot" = 0 ]; then cmd=("${program[@]}"); else cmd=("$baseline"); fi
    local -a traced=()
    [ -z "$trace" ] || traced=(--trace "$trace/${names[slot]}.$round.trace")
    if ! out=$("$probe" --rss-delay "$rss_delay" --settle-gap "$settle_gap" "${traced[@]}" \
        -- "${cmd[@]}" 2>>"$tmp/programs.log"); then
        tail -5 "$tmp/programs.log" >&2
        die "run of ${names[slot]} failed"
    fi
    local map paint rss geom
    map=$(kv map_ms "$out") paint=$(kv paint_ms "$out") rss=$(kv rss_kb "$out")
    geom=$(kv geom "$out")
    local frame
    frame="frame $(kv extents "$out") at $(kv extents_ms "$out") ms, $(kv changes_after_paint "$out") changes after paint"
    [[ $paint == -* ]] && die "${names[slot]} mapped its window but never painted it"
    [ "$quiet" = 1 ] || printf '  %-6s %-22s map %7.1f ms  painted %7.1f ms  rss %6d kB  %s  %s\n' \
        "$round" "${names[slot]}" "$map" "$paint" "$rss" "$geom" "$frame"
    [ "$round" = warm ] && return 0
    got[$slot,$round,map]=$map got[$slot,$round,paint]=$paint got[$slot,$round,rss]=$rss
    if [ -n "$tsv" ]; then
        printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$(date -Is)" "${names[slot]}" "$round" "$map" \
            "$paint" "$rss" "$geom" >>"$tsv"
    fi
    sleep 0.2
}

echo "# startup bench: Xvfb $DISPLAY $screen${xft_dpi:+, Xft.dpi $xft_dpi}${desktop:+, desktop $desktop};" \
    "session bus $([ "$dbus" = 1 ] && echo private || echo none); $warmup warm-up + $rounds" \
    "rounds A B; rss at map + ${rss_delay} s; $(nproc) cpus, load $(cut -d' ' -f1 /proc/loadavg)${manager:+; manager: $manager}$framed_note"
echo "# A = ${program[*]}"
echo "# B = $baseline"
echo "# mapped: exec -> MapNotify; painted: exec -> end of the first burst of drawing after it"
for ((r = 1; r <= warmup; r++)); do run_one 0 warm; run_one 1 warm; done
for ((r = 1; r <= rounds; r++)); do run_one 0 "$r"; run_one 1 "$r"; done

summary_of() { # summary_of SLOT METRIC -> "median min max"
    local r
    for ((r = 1; r <= rounds; r++)); do echo "${got[$1,$r,$2]}"; done | stats
}
ratios() { # ratios METRIC -> "median min max" of A/B per round
    local r
    for ((r = 1; r <= rounds; r++)); do
        awk -v a="${got[0,$r,$1]}" -v b="${got[1,$r,$1]}" 'BEGIN { printf "%.4f\n", a / b }'
    done | stats
}
echo "# load $(cut -d' ' -f1 /proc/loadavg)"
printf '%-24s %10s %10s %10s\n' "" median min max
for slot in 0 1; do
    for metric in map paint rss; do
        read -r med lo hi <<<"$(summary_of $slot $metric)"
        case $metric in
            map) what="mapped (ms)" ;; paint) what="painted (ms)" ;; rss) what="VmRSS (kB)" ;;
        esac
        printf '%-24s %10s %10s %10s\n' "$([ "$slot" = 0 ] && echo A || echo B) $what" \
            "$med" "$lo" "$hi"
    done
    line="RESULT name=${names[slot]} rounds=$rounds"
    for metric in map paint rss; do
        read -r med lo hi <<<"$(summary_of $slot $metric)"
        line+=" ${metric}_med=$med ${metric}_min=$lo ${metric}_max=$hi"
    done
    echo "$line"
done
line="RATIO a=${names[0]} b=${names[1]} pairs=$rounds"
for metric in map paint rss; do
    read -r med lo hi <<<"$(ratios $metric)"
    printf '%-24s %10s %10s %10s\n' "A/B $metric, pairwise" "$med" "$lo" "$hi"
    line+=" ${metric}_ratio_med=$med ${metric}_ratio_min=$lo ${metric}_ratio_max=$hi"
done
echo "$line"
