#!/bin/bash
# scripts/test.sh itself, in a copy of the scripts whose steps are stand-ins, in a folder whose
# path has a space and Cyrillic letters: a failed set-up still prints the summary and the status;
# a build of Qt for Windows that does not end is waited for a bounded time, and it and its
# children are stopped when the command ends, whether it ends by itself or is stopped.
#   testcommand_test.sh SOURCE_DIR
set -euo pipefail
source "$1/scripts/common.sh"
# shellcheck source=tests/scripts/testing.sh
source "$(dirname "$0")/testing.sh"

tree="$work/сборка kelvo/tree"
mkdir -p "$tree/scripts" "$work/bin"
cp "$1"/scripts/{test,common,deps,buildfolder,steps}.sh "$tree/scripts/"
for script in sanitize fuzz leakcheck windows-test; do
    printf '#!/bin/bash\necho "%s ran"\n' "$script" >"$tree/scripts/$script.sh"
done
# A Qt build that never ends, with a child of its own, each writing its process number.
cat >"$tree/scripts/windows-qt.sh" <<'STAND_IN'
#!/bin/bash
[ "${1:-}" = --setup ] && exit 0
sleep 1000 &
echo "$!" >>"$KELVO_TEST_DIR/qt-pids"
echo "$$" >>"$KELVO_TEST_DIR/qt-pids"
wait
STAND_IN
chmod +x "$tree/scripts"/*.sh
# Every package installed (unless KELVO_TEST_NOTHING_INSTALLED), the locale there, and cmake and
# ctest doing nothing.
cat >"$work/bin/dpkg-query" <<'STAND_IN'
#!/bin/sh
[ -n "${KELVO_TEST_NOTHING_INSTALLED:-}" ] && exit 1
echo 'install ok installed'
STAND_IN
printf '#!/bin/sh\necho ru_RU.utf8\n' >"$work/bin/locale"
printf '#!/bin/sh\nexit 0\n' >"$work/bin/cmake"
printf '#!/bin/sh\necho "ctest $*"\n' >"$work/bin/ctest"
chmod +x "$work/bin"/*

# run [VARIABLE=VALUE...]: the command in the copy, its output in $work/out, its status in $status.
run() {
    rm -f "$work/qt-pids"
    status=0
    (cd "$work" && env PATH="$work/bin:$PATH" KELVO_TEST_DIR="$work" KELVO_CCACHE=0 "$@" \
        "$tree/scripts/test.sh") >"$work/out" 2>&1 || status=$?
}
# qt_gone: neither the stand-in build nor its child is left.
qt_gone() {
    local pid
    [ -f "$work/qt-pids" ] || return 0
    while read -r pid; do
        ! kill -0 "$pid" 2>/dev/null || return 1
    done <"$work/qt-pids"
}
show() { sed 's/^/    /' "$work/out"; }

run KELVO_TEST_NOTHING_INSTALLED=1 KELVO_NO_INSTALL=1
if [ "$status" = 0 ] || ! grep -Eq '^ +setup +FAILED' "$work/out" ||
    ! grep -q 'the test command ends with status 1' "$work/out" ||
    ! grep -q 'missing Debian packages' "$work/out" || grep -q 'sanitize ran' "$work/out"; then
    fail "a failed set-up: status $status, without its summary, its reason or its status, or it went on"
    show
fi

run KELVO_QT_WAIT=3
if [ "$status" = 0 ] || ! grep -q 'Qt for Windows was still building after 3 s' "$work/out" ||
    ! grep -Eq '^ +windows +FAILED' "$work/out" || ! grep -Eq '^ +quiet +passed' "$work/out"; then
    fail "a Qt build that does not end: status $status, the wait not bounded or the steps not reported"
    show
fi
[ -s "$work/qt-pids" ] || fail "the stand-in Qt build never started"
timeout 10 bash -c "$(declare -f qt_gone); work='$work'; until qt_gone; do sleep 0.2; done" ||
    fail "the Qt build or its child outlived the command that started it"

# Stopped from outside while it waits for Qt, as a terminal stops its foreground group: the build,
# in a group of its own, goes with it.
rm -f "$work/qt-pids"
(cd "$work" && exec setsid env PATH="$work/bin:$PATH" KELVO_TEST_DIR="$work" KELVO_CCACHE=0 \
    KELVO_QT_WAIT=60 "$tree/scripts/test.sh") >"$work/out" 2>&1 &
command=$!
timeout 20 bash -c "until grep -q 'waiting for the build of Qt' '$work/out'; do sleep 0.2; done" ||
    fail "the command never came to wait for Qt"
kill -TERM -- "-$command"
status=0
wait "$command" || status=$?
[ "$status" = 143 ] || fail "stopped, the command ended with status $status, not 143"
timeout 10 bash -c "$(declare -f qt_gone); work='$work'; until qt_gone; do sleep 0.2; done" ||
    fail "the Qt build outlived the command when it was stopped"

finish "test command: every case passed"
