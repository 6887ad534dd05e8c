#!/bin/bash
# Soak: are the tests that depend on timing green every time, and under load? Runs the quiet suites
# (the desktop, screen-reader, Wayland and self-timing tests) QUIET_RUNS times on a quiet machine,
# then the whole test command LOADED_RUNS times while busy loops keep half the cores full, and
# prints one line per run. Each run's log is kept in build/soak/. Run the test command once first:
# the quiet runs use its build (build/test), which this brings up to date.
#   scripts/soak.sh [QUIET_RUNS [LOADED_RUNS]]   (10 and 2)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
source scripts/buildfolder.sh

quiet_runs=${1:-10}
loaded_runs=${2:-2}
quiet='desktop|timing'
logs=build/soak
mkdir -p "$logs"
[ -f build/test/CTestTestfile.cmake ] || die "no build/test: run scripts/test.sh once first"

hog_pids=()
stop_hog() {
    [ ${#hog_pids[@]} -gt 0 ] || return 0
    kill "${hog_pids[@]}" 2>/dev/null || true
    wait "${hog_pids[@]}" 2>/dev/null || true
    hog_pids=()
}
trap stop_hog EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# failed_tests LOG: the names of the tests a ctest log says failed, on one line.
failed_tests() {
    awk '/^The following tests FAILED:/ { listed = 1; next }
        listed && $2 == "-" { printf "%s ", $3 }' "$1"
}

failures=0
echo ">> building build/test"
cmake --build build/test >"$logs/build.log" 2>&1 || die "building build/test failed: $logs/build.log"
for ((run = 1; run <= quiet_runs; run++)); do
    log=$logs/quiet-$run.log
    start=$SECONDS
    if run_suite build/test -L "$quiet" >"$log" 2>&1; then
        echo "quiet run $run/$quiet_runs: passed in $((SECONDS - start)) s" \
            "($(sed -n 's/.* tests failed out of \([0-9]*\)$/\1 tests/p' "$log" | head -n 1))"
    else
        failures=$((failures + 1))
        echo "quiet run $run/$quiet_runs: FAILED after $((SECONDS - start)) s: $(failed_tests "$log")($log)"
    fi
done

busy=$(($(nproc) / 2))
for ((run = 1; run <= loaded_runs; run++)); do
    log=$logs/loaded-$run.log
    for ((i = 0; i < busy; i++)); do
        bash -c 'while :; do :; done' &
        hog_pids+=($!)
    done
    start=$SECONDS
    if scripts/test.sh >"$log" 2>&1; then
        echo "loaded run $run/$loaded_runs ($busy of $(nproc) cores busy): passed in $((SECONDS - start)) s"
    else
        failures=$((failures + 1))
        echo "loaded run $run/$loaded_runs ($busy of $(nproc) cores busy): FAILED after" \
            "$((SECONDS - start)) s: $(sed -n 's/^!! failed steps: \([^;]*\);.*/\1/p' "$log")" \
            "$(failed_tests "$log")($log)"
    fi
    stop_hog
done
echo ">> soak: $failures of $((quiet_runs + loaded_runs)) runs failed"
[ "$failures" -eq 0 ]
