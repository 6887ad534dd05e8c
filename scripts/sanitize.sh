#!/bin/bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into build/asan
# (incrementally) and runs every test there, or those that the ctest options given choose
# (scripts/sanitize.sh -L timing).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
source scripts/buildfolder.sh
source scripts/sanitizers.sh

ensure_packages "${BUILD_PACKAGES[@]}" libgtest-dev libgmock-dev qt6-base-private-dev
build=build/asan

# The test discovery runs the test programs while building, so these apply from here on.
sanitizer_options "$PWD"

configure_build . "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVO_WERROR=ON \
    -DKELVO_SANITIZE=ON -DKELVO_GUI=ON -DKELVO_BENCH=OFF
echo ">> building $build"
cmake --build "$build"
echo ">> under AddressSanitizer and UndefinedBehaviorSanitizer"
run_suite "$build" "$@"
