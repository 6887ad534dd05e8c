#!/bin/bash
# Builds everything (incrementally, warnings as errors) and runs every test. Every step runs even
# when one before it failed, but for the set-up, without which none can; the summary at the end
# names each failed step, and the status is non-zero when any failed.
#   KELVO_QT_WAIT  how long the Windows steps wait for the build of Qt for Windows (3600 s)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
source scripts/deps.sh
source scripts/buildfolder.sh
source scripts/steps.sh

# Everything is installed and configured here, before any test runs: no step after it changes the
# system (KELVO_NO_INSTALL: a package still missing then fails the step that needs it).
setup() {
    ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" || return 1
    # The other window managers of the desktop suite, the Windows cross build and wine; with their
    # recommends kwin alone would bring in most of a Plasma desktop (618 packages instead of 139).
    ensure_packages --no-install-recommends "${TEST_PACKAGES_NO_RECOMMENDS[@]}" \
        "${WINDOWS_PACKAGES[@]}" "${WINDOWS_TEST_PACKAGES[@]}" || return 1
    ensure_locale ru_RU.UTF-8 || return 1
    # Qt for Windows, when it is still to be built, needs Debian's source packages.
    scripts/windows-qt.sh --setup
}
step setup setup
if [[ ${steps_results[-1]} != passed* ]]; then
    echo "!! the set-up failed, so nothing was tested" >&2
    steps_summary || exit
fi
export KELVO_NO_INSTALL=1

# Qt for Windows is built once per machine (about half an hour on 2 cores): it compiles beside the
# Linux steps, at the lowest priority so that they hardly wait for it, and is done before the
# tests that want a quiet machine. It runs in a process group of its own, which is stopped
# whenever this command ends, so that no build outlives it and holds the cache's lock.
mkdir -p build
qt_log=build/windows-qt.log
rm -f "$qt_log.status"
# shellcheck disable=SC2016  # the inner shell expands them
setsid bash -c 'status=0; nice -n 19 scripts/windows-qt.sh >"$1" 2>&1 || status=$?
    echo "$status" >"$1.status"' windows-qt "$qt_log" &
qt_pid=$!
stop_qt_build() {
    kill -TERM -- "-$qt_pid" 2>/dev/null || return 0
    local waited=0
    while kill -0 -- "-$qt_pid" 2>/dev/null && [ "$waited" -lt 30 ]; do
        sleep 1
        waited=$((waited + 1))
    done
    kill -KILL -- "-$qt_pid" 2>/dev/null || true
}
trap stop_qt_build EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# A step's function says its own failure: errexit does not hold inside it (scripts/steps.sh).
main_build() {
    configure_build . build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVO_WERROR=ON &&
        echo ">> building build/test" && cmake --build build/test
}
qt_windows() {
    local limit=${KELVO_QT_WAIT:-3600} start=$SECONDS
    echo ">> waiting for the build of Qt for Windows, at most $limit s ($qt_log)"
    while [ ! -f "$qt_log.status" ] && kill -0 "$qt_pid" 2>/dev/null; do
        [ $((SECONDS - start)) -lt "$limit" ] ||
            { tail -n 5 "$qt_log" >&2; die "Qt for Windows was still building after $limit s"; }
        sleep 5
    done
    [ -f "$qt_log.status" ] || die "the build of Qt for Windows ended without a status: $qt_log"
    [ "$(cat "$qt_log.status")" = 0 ] ||
        { tail -n 40 "$qt_log" >&2; die "building Qt for Windows failed: $qt_log"; }
    tail -n 1 "$qt_log"
}
windows() {
    [[ ${steps_results[-1]} == passed* ]] || die "not run: there is no Qt for Windows"
    scripts/windows-test.sh
}

# The desktop, screen-reader and Wayland tests and those that time themselves run last, one at a
# time, with nothing else running; every other test runs beside the others.
quiet='desktop|timing'
step sanitizer scripts/sanitize.sh -LE "$quiet"
step fuzz scripts/fuzz.sh
step build main_build
# The leak check's program is the main build's, of the same build type: compiled once.
step leakcheck env KELVO_LEAKCHECK_BUILD=build/test scripts/leakcheck.sh
step tests run_suite build/test -LE "$quiet"
step qt-windows qt_windows
step windows windows
# The desktop suite runs once, in the release build: the program's memory under a desktop is the
# leak check's, and a second run under AddressSanitizer would test nothing new.
step quiet-asan scripts/sanitize.sh -L timing -LE desktop
step quiet run_suite build/test -L "$quiet"
steps_summary
