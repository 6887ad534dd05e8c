#!/bin/bash
# scripts/soak.sh in a copy of the scripts whose suites are stand-ins, in a folder whose path has a
# space and Cyrillic letters: one line a run, a failed run naming its tests and its log, the test
# command run with half the cores busy, no busy loop left behind, and the status saying whether
# any run failed.
#   soak_test.sh SOURCE_DIR
set -euo pipefail
source "$1/scripts/common.sh"
# shellcheck source=tests/scripts/testing.sh
source "$(dirname "$0")/testing.sh"

tree="$work/сборка kelvo/tree"
mkdir -p "$tree/scripts" "$tree/build/test" "$work/bin"
cp "$1"/scripts/{soak,common,buildfolder}.sh "$tree/scripts/"
touch "$tree/build/test/CTestTestfile.cmake"
# The test command notes the busy loops the soak runs beside it (its siblings: another soak's
# loops may be running too), and fails when told to.
cat >"$tree/scripts/test.sh" <<'STAND_IN'
#!/bin/bash
loops=$(pgrep -P "$PPID" -f 'while :; do :; done' || true)
echo "$loops" >>"$KELVO_TEST_DIR/loops"
echo $(($(wc -w <<<"$loops"))) >>"$KELVO_TEST_DIR/busy"
[ -z "${KELVO_TEST_COMMAND_FAILS:-}" ] && exit 0
echo "!! failed steps: quiet; the test command ends with status 1" >&2
exit 1
STAND_IN
# ctest fails the run KELVO_TEST_FAILING_RUN, as CTest says so, and passes the others.
cat >"$work/bin/ctest" <<'STAND_IN'
#!/bin/bash
echo x >>"$KELVO_TEST_DIR/ctest-runs"
if [ "$(wc -l <"$KELVO_TEST_DIR/ctest-runs")" = "${KELVO_TEST_FAILING_RUN:-0}" ]; then
    printf '97%% tests passed, 1 tests failed out of 36\n\nThe following tests FAILED:\n'
    printf '\t443 - desktop.windowmanager.weston.96dpi (Failed)\nErrors while running CTest\n'
    exit 8
fi
echo '100% tests passed, 0 tests failed out of 36'
STAND_IN
printf '#!/bin/sh\nexit 0\n' >"$work/bin/cmake"
printf '#!/bin/sh\necho 4\n' >"$work/bin/nproc"
chmod +x "$tree/scripts"/*.sh "$work/bin"/*

# run QUIET LOADED [VARIABLE=VALUE...]: the soak in the copy, its output in $work/out.
run() {
    local quiet=$1 loaded=$2
    shift 2
    rm -f "$work/busy" "$work/loops" "$work/ctest-runs"
    status=0
    (cd "$work" && env PATH="$work/bin:$PATH" KELVO_TEST_DIR="$work" "$@" \
        "$tree/scripts/soak.sh" "$quiet" "$loaded") >"$work/out" 2>&1 || status=$?
}
show() { sed 's/^/    /' "$work/out"; }
no_loop_left() {
    local pid
    [ -f "$work/loops" ] || return 0
    while read -r pid; do
        [ -z "$pid" ] || ! kill -0 "$pid" 2>/dev/null || return 1
    done < <(tr ' ' '\n' <"$work/loops")
}

run 3 1 KELVO_TEST_FAILING_RUN=2
if [ "$status" = 0 ] ||
    ! grep -Eq '^quiet run 1/3: passed in [0-9]+ s \(36 tests\)$' "$work/out" ||
    ! grep -Eq '^quiet run 2/3: FAILED after [0-9]+ s: desktop.windowmanager.weston.96dpi \(build/soak/quiet-2.log\)$' "$work/out" ||
    ! grep -Eq '^quiet run 3/3: passed' "$work/out" ||
    ! grep -Eq '^loaded run 1/1 \(2 of 4 cores busy\): passed' "$work/out" ||
    ! grep -q '^>> soak: 1 of 4 runs failed$' "$work/out"; then
    fail "a failed quiet run: status $status, or the lines do not say each run"
    show
fi
[ "$(cat "$work/busy" 2>/dev/null)" = 2 ] ||
    fail "the test command ran beside $(cat "$work/busy" 2>/dev/null || echo no) busy loops, not 2"
timeout 10 bash -c "$(declare -f no_loop_left); work='$work'; until no_loop_left; do sleep 0.2; done" ||
    fail "busy loops outlived the soak"

run 1 2 KELVO_TEST_COMMAND_FAILS=1
if [ "$status" = 0 ] ||
    ! grep -Eq '^loaded run 2/2 \(2 of 4 cores busy\): FAILED after [0-9]+ s: quiet \(build/soak/loaded-2.log\)$' "$work/out"; then
    fail "a failed loaded run: status $status, or its line does not name the failed step"
    show
fi
[ "$(tr '\n' ' ' <"$work/busy")" = "2 2 " ] || fail "busy loops per loaded run: $(cat "$work/busy")"
timeout 10 bash -c "$(declare -f no_loop_left); work='$work'; until no_loop_left; do sleep 0.2; done" ||
    fail "busy loops outlived a failed soak"

run 2 0
if [ "$status" != 0 ] || ! grep -q '^>> soak: 0 of 2 runs failed$' "$work/out"; then
    fail "a green soak: status $status"
    show
fi

finish "soak: every case passed"
