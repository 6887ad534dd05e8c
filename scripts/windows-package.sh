#!/bin/bash
# Builds the calculator for 64-bit Windows into build/windows: Qt for Windows first when this
# machine has none yet (scripts/windows-qt.sh, once per machine), then KelvoCalculator.exe, its
# installer and a zip in build/windows/packages/. KELVO_WINDOWS_TARGET names another target to
# build (scripts/windows-test.sh builds all, the tests too).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
source scripts/buildfolder.sh

ensure_packages --no-install-recommends "${WINDOWS_PACKAGES[@]}"
qt=$(scripts/windows-qt.sh)
# The files' dates come from the changelog: rcc writes each picture's date into the program, and
# the zip and the installer the program's own.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l packaging/changelog -S Timestamp)
    export SOURCE_DATE_EPOCH
fi
build=build/windows
# The clone's folder compiled as a relative one, the map an argument of its own (a folder's name
# may hold a space): the program of one commit is the same from any folder.
configure_build . "$build" -DCMAKE_TOOLCHAIN_FILE=packaging/windows/mingw-w64-x86_64.cmake \
    -DCMAKE_PREFIX_PATH="$qt" -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_BUILD_TYPE=Release -DKELVO_WERROR=ON -DKELVO_BENCH=OFF -DKELVO_RELATIVE_PATHS=ON
echo ">> building $build"
cmake --build "$build" --target "${KELVO_WINDOWS_TARGET:-kelvo_windows_packages}"
echo ">> the Windows packages:"
ls -l "$build"/packages/
