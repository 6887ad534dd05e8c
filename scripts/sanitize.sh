#!/bin/bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into build/asan
# (incrementally) and runs every test there, or those that the ctest options given choose
# (scripts/sanitize.sh -L timing).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
source scripts/buildfolder.sh

ensure_packages "${BUILD_PACKAGES[@]}" libgtest-dev libgmock-dev qt6-base-private-dev
build=build/asan

# The test discovery runs the test programs while building, so these apply from here on.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-qt.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

configure_build . "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVO_WERROR=ON \
    -DKELVO_SANITIZE=ON -DKELVO_GUI=ON -DKELVO_BENCH=OFF
echo ">> building $build"
cmake --build "$build"
echo ">> under AddressSanitizer and UndefinedBehaviorSanitizer"
run_suite "$build" "$@"
