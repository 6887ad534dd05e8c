#!/bin/bash
# Builds the Debian package in one step: installs what the build needs (nothing for the tests),
# configures a Release build without tests or benchmarks, builds the program and packs it.
#   scripts/package.sh            writes build/package/packages/kelvo-calculator_VERSION_ARCH.deb
# The same commit gives the same bytes in any folder, at any time (see packaging/cpack_project.cmake.in).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
source scripts/buildfolder.sh

ensure_packages "${BUILD_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}" ||
    die "cannot install what packing the program needs"
# The build's own time stamps come from the changelog too: rcc writes each picture's modification
# time into the program, and a fresh clone's files carry the time of checkout.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l packaging/changelog -S Timestamp)
    export SOURCE_DATE_EPOCH
fi
build=build/package
# No build path in the binary: the program of one commit is the same from any folder. The option
# hands the folder to the compiler as an argument of its own, so a space in it splits nothing.
configure_build . "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DKELVO_BENCH=OFF \
    -DKELVO_RELATIVE_PATHS=ON
echo ">> building $build"
cmake --build "$build" --target KelvoCalculator kelvo_package_docs
echo ">> packing"
out=$build/packages
rm -f "$out"/*.deb
if ! log=$(cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" 2>&1); then
    echo "$log" >&2
    die "no package: cpack failed"
fi
debs=("$out"/*.deb)
[ -f "${debs[0]}" ] || { echo "$log" >&2; die "cpack made no .deb"; }
echo ">> built ${debs[0]}"
