#!/bin/bash
# fuzz.sh [SECONDS] [libFuzzer options...]: builds the field text fuzz target with clang into
# build/fuzz (incrementally) and runs it for SECONDS (default $KELVO_FUZZ_SECONDS, else 30) over
# build/fuzz/corpus, which starts as a copy of fuzz/corpus and keeps what the runs add.
# Exits non-zero on a finding; the input that shows it is saved in build/fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
source scripts/buildfolder.sh

seconds=${KELVO_FUZZ_SECONDS:-30}
if [ $# -gt 0 ] && [[ $1 =~ ^[0-9]+$ ]]; then
    seconds=$1
    shift
fi

ensure_packages cmake ninja-build clang libclang-rt-14-dev
build=build/fuzz
configure_build . "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVO_WERROR=ON \
    -DCMAKE_CXX_COMPILER=clang++ -DKELVO_FUZZ=ON -DKELVO_GUI=OFF -DBUILD_TESTING=OFF \
    -DKELVO_BENCH=OFF
echo ">> building $build"
cmake --build "$build" --target fieldtext_fuzz

corpus=$build/corpus
findings=$build/findings
mkdir -p "$corpus" "$findings"
cp fuzz/corpus/* "$corpus"/
log=$build/fuzz.log
echo ">> fuzzing the field text rules for $seconds s (log: $log)"
cmd=("$build/fuzz/fieldtext_fuzz" -max_total_time="$seconds" -timeout=10 -print_final_stats=1
     -dict=fuzz/fieldtext.dict -artifact_prefix="$findings/" "$@" "$corpus")
status=0
if [ -t 1 ]; then
    "${cmd[@]}" 2>&1 | tee "$log" || status=${PIPESTATUS[0]}
else
    "${cmd[@]}" >"$log" 2>&1 || status=$?
fi
if [ "$status" -ne 0 ]; then
    echo "!! the fuzzer found a problem (exit $status):" >&2
    grep -A3 -E '^MISMATCH|ERROR:|runtime error' "$log" | head -n 40 >&2 || true
    echo "!! the input is in $findings/; replay it with: $build/fuzz/fieldtext_fuzz FILE" >&2
    exit "$status"
fi
runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
# With -fork the workers' totals are only in the progress lines ("#RUNS: ...").
[ -n "$runs" ] || runs=$(sed -n 's/^#\([0-9]*\):.*/\1/p' "$log" | tail -n 1)
echo ">> fuzzing found nothing: ${runs:-?} inputs in $seconds s, corpus of $(find "$corpus" -type f | wc -l) inputs"
