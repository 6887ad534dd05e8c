#!/bin/bash
# Builds the calculator (incrementally) and starts it. Without a display it shows the window on a
# virtual screen and writes a screenshot instead.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
source scripts/buildfolder.sh

ensure_packages "${BUILD_PACKAGES[@]}"
build=build/release
configure_build . "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DKELVO_BENCH=OFF
echo ">> building $build"
cmake --build "$build" --target KelvoCalculator

program="$build/app/KelvoCalculator"
[ -x "$program" ] || die "the main window is not built yet: there is no program to start."

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo ">> starting $program"
    exec "$program"
fi

ensure_packages xvfb x11-utils x11-xserver-utils xdotool imagemagick
shot=${KELVO_SCREENSHOT:-build/screenshot.png}
echo ">> no display: showing the window on a virtual screen (Xvfb) and saving a screenshot"
exec scripts/screenshot.sh "$program" "$shot"
