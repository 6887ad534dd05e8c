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
source tests/windows/winesession.sh
trap wine_session_stop EXIT
wine_session_start "$PWD/$build/wine"
echo ">> running the Windows tests under wine"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
