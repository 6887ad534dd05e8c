#!/bin/bash
# Runs the real program under valgrind memcheck on a private virtual screen (Xvfb), drives it
# with xdotool as an operator would (type, paste, step, hold, undo, every button:
# scripts/leakcheck_scenario.sh), reads every field back through the clipboard after each step,
# ends it once through bExit and once through the close box (scripts/closewindow.py), and fails on
# any field that does not read as expected, on any step that fails, and on any definitely or
# indirectly lost byte, or memory error, that scripts/valgrind-qt.supp does not cover.
# Logs: build/valgrind/*.log. LEAKCHECK_VALGRIND=0 drives the program without valgrind (quick).
set -eEuo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
source scripts/buildfolder.sh
trap 'echo "!! leak check failed at line $LINENO: $BASH_COMMAND" >&2' ERR

ensure_packages "${BUILD_PACKAGES[@]}" valgrind xvfb xauth x11-utils xdotool xclip python3
# KELVO_LEAKCHECK_BUILD names a configured folder of the same build type whose program to check
# (scripts/test.sh gives its main build's, so that the program is compiled once).
build=${KELVO_LEAKCHECK_BUILD:-build/valgrind}
if [ -z "${KELVO_LEAKCHECK_BUILD:-}" ]; then
    configure_build . "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVO_WERROR=ON \
        -DBUILD_TESTING=OFF -DKELVO_BENCH=OFF
fi
echo ">> building $build"
cmake --build "$build" --target KelvoCalculator
program=$build/app/KelvoCalculator
[ -x "$program" ] || die "$program was not built"

source scripts/xvfb.sh
source scripts/leakcheck_scenario.sh
start_xvfb
unset QT_QPA_PLATFORM
# The window's pixels go to the server through writev, where memcheck sees each byte, not through
# shared memory, where it sees none.
export QT_XCB_NO_MITSHM=1

# session NAME ENDING: the program (under valgrind unless told not to), the operator's scenario,
# then its end through the exit button or the close box (WM_DELETE_WINDOW: there is no manager).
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
    local window
    window=$(wait_for_window "$program_pid") || { echo "!! the window did not appear (see $log)" >&2; return 1; }
    sleep 1
    run_scenario "$window"

    case $ending in
        bExit) press_exit_button ;;
        *) python3 scripts/closewindow.py "$window" ;;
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
