#!/bin/bash
# Builds everything (incrementally, warnings as errors) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
source scripts/buildfolder.sh

ensure_packages "${BUILD_PACKAGES[@]}" libgtest-dev libgmock-dev libbenchmark-dev \
    xvfb xauth x11-xserver-utils xdotool xclip imagemagick \
    clang libclang-rt-14-dev valgrind x11-utils python3 \
    desktop-file-utils appstream dpkg-dev file lintian man-db libx11-dev libxdamage-dev \
    qt6-base-private-dev at-spi2-core python3-pyatspi dbus-x11 \
    openbox metacity dbus-daemon wmctrl x11-apps xclip weston xwayland qt6-wayland \
    orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng locales clang-format shellcheck
# The other window managers of the desktop suite; with their recommends kwin alone would bring
# in most of a Plasma desktop (618 packages instead of 139).
ensure_packages --no-install-recommends xfwm4 xfce4-settings fluxbox kwin-x11 kwin-style-breeze
# Sanitizers, fuzzing and the leak check first, so that the main suite's summary ends the output.
scripts/sanitize.sh
scripts/fuzz.sh
scripts/leakcheck.sh
# The Windows build and its tests under wine; Qt for Windows is built once per machine.
scripts/windows-test.sh
build=build/test
configure_build . "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVO_WERROR=ON
echo ">> building $build"
cmake --build "$build"
run_suite "$build"
