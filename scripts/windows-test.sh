#!/bin/bash
# The Windows build under wine: builds it (scripts/windows-package.sh, Qt for Windows once per
# machine), then on a private X server with openbox and a fresh wine prefix runs its tests through
# CTest: the GoogleTest suites, the real KelvoCalculator.exe as a black box, and the installer.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh

ensure_packages --no-install-recommends "${WINDOWS_TEST_PACKAGES[@]}"
KELVO_WINDOWS_TARGET=all scripts/windows-package.sh
build=build/windows

# The black box compares the Windows window with the Linux one of this run, at each resolution:
# the main build's program (configured as scripts/test.sh configures it), shown on Xvfb.
source scripts/buildfolder.sh
linux=build/test
configure_build . "$linux" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVO_WERROR=ON
cmake --build "$linux" --target KelvoCalculator
pids=()
for dpi in 96 120 144; do
    scripts/screenshot.sh "$linux/app/KelvoCalculator" "$build/linux/window-${dpi}dpi.png" "$dpi" &
    pids+=($!)
done
for pid in "${pids[@]}"; do
    wait "$pid" || die "no screenshot of the Linux window"
done

source tests/windows/winesession.sh
trap wine_session_stop EXIT
# The black box runs in prefixes of its own: one a resolution, and one without the design's faces;
# the suites that use the clipboard in one more (tests/toolkit, tests/program).
wine_session_start "$PWD/$build/wine" 96 120 144 nofonts clipboard
# Each suite on a wine desktop of its own (tests/CMakeLists.txt).
for prefix in "$WINEPREFIX" "$(wine_variant_prefix clipboard)"; do
    WINEPREFIX=$prefix wine_within "wine regedit (the suites' desktops into $prefix)" \
        wine regedit /S "$build/wine-desktops.reg" >/dev/null 2>&1
done
echo ">> running the Windows tests under wine"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
