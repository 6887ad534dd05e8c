#!/bin/bash
# Builds Qt for 64-bit Windows (static, only what the calculator and its tests use) from Debian's
# own qt6-base source with mingw-w64, and installs it into a cache folder outside the clone, so it
# is built once per machine. Prints the install folder on standard output, its progress on the
# standard error.
# The folder is keyed by the Qt version and a hash of everything that shapes the build; a stamp,
# written last, marks a complete install, and with it present nothing is done.
#   scripts/windows-qt.sh [--key | --setup]
#     --key: print the install folder and build nothing
#     --setup: install what the build needs (the packages, apt's source entries) when it is still
#     to be made, and build nothing: the test command's set-up, before anything runs beside it
#   KELVO_CACHE   where the cache lives (/var/cache/kelvo, or ~/.cache/kelvo when that is not writable)
#   KELVO_QT_JOBS parallel compile jobs (as many as the machine has cores)
#   KELVO_QT_LOCK_WAIT how long to wait for another build into the same folder (5400 s)
set -euo pipefail
mode=${1:-build}
case $mode in build | --key | --setup) ;; *) echo "usage: $0 [--key | --setup]" >&2; exit 2 ;; esac
# What it says goes to the standard error; the folder alone to the standard output.
exec 3>&1 1>&2

root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/common.sh
source "$root/scripts/common.sh"
# shellcheck source=scripts/deps.sh
source "$root/scripts/deps.sh"

if [ "$mode" != --key ]; then
    ensure_packages --no-install-recommends "${WINDOWS_QT_PACKAGES[@]}" ||
        die "cannot install what building Qt for Windows needs"
fi

# shellcheck source=scripts/windows-qt-recipe.sh
source "$root/scripts/windows-qt-recipe.sh"
# The host Qt's tools (moc, rcc, uic) generate code for the target, so both come from one source.
debian_version=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null || true)
toolchain=$root/packaging/windows/mingw-w64-x86_64.cmake

# Everything that shapes the build is in the key: the recipe (the options and the changes to Qt's
# source), the toolchain file, and Debian's versions of Qt's source, of the host tools
# and of the cross compiler, its binutils and its Windows headers and libraries (the compiler's
# own --version says only "12-posix" across Debian's revisions), and the compiler flags of the
# environment, which Qt's CMake reads.
key=$({
    printf 'CFLAGS=%s\nCXXFLAGS=%s\nLDFLAGS=%s\n' "${CFLAGS-}" "${CXXFLAGS-}" "${LDFLAGS-}"
    echo "$debian_version"
    cat "$root/scripts/windows-qt-recipe.sh" "$toolchain"
    x86_64-w64-mingw32-g++-posix --version 2>/dev/null | head -n 1
    dpkg-query -W -f='${Package} ${Version}\n' qt6-base-dev-tools g++-mingw-w64-x86-64-posix \
        gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev cmake 2>/dev/null
} | sha256sum | cut -c1-12)

cache=$(kelvo_cache)
prefix=$cache/qt-$qt_version-mingw-$key
stamp=$prefix/kelvo-qt-complete
if [ "$mode" = --key ]; then
    echo "$prefix" >&3
    exit 0
fi
if [ "$mode" = --setup ]; then
    [ -f "$stamp" ] || ensure_source_package "qt6-base=$debian_version" ||
        die "cannot set up the build of Qt for Windows"
    exit 0
fi

# One build per folder at a time: a second caller waits for the first and then finds it done.
if [ -z "${KELVO_QT_LOCK_HELD:-}" ]; then
    mkdir -p "$cache"
    exec 9>"$prefix.lock"
    if ! flock -n 9; then
        lock_wait=${KELVO_QT_LOCK_WAIT:-5400}
        echo ">> another Qt for Windows build is running into $prefix: waiting for it" \
            "(at most $lock_wait s)"
        flock -w "$lock_wait" 9 ||
            die "another Qt for Windows build held $prefix.lock for over $lock_wait s"
    fi
fi

if [ -f "$stamp" ]; then
    echo ">> Qt $qt_version for Windows is built: $prefix"
    echo "$prefix" >&3
    exit 0
fi

work=$cache/work-qt-$qt_version-mingw-$key
mkdir -p "$work"
start=$(date +%s)

source_dir=$(find "$work" -maxdepth 1 -type d -name "qt6-base-*" | head -n 1)
if [ -z "$source_dir" ] || [ ! -f "$source_dir/.kelvo-unpacked" ]; then
    ensure_source_package "qt6-base=$debian_version" || die "cannot fetch Qt's source"
    echo ">> fetching Debian's qt6-base $debian_version source"
    rm -rf "${work:?}"/qt6-base*
    (cd "$work" && apt-get source -qq "qt6-base=$debian_version")
    source_dir=$(find "$work" -maxdepth 1 -type d -name "qt6-base-*" | head -n 1)
    patch_qt_source "$source_dir"
    touch "$source_dir/.kelvo-unpacked"
fi

build=$work/build
echo ">> configuring Qt for Windows into $prefix"
cmake -S "$source_dir" -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    "${qt_options[@]}" >"$work/configure.log" 2>&1 || {
    tail -n 60 "$work/configure.log" >&2
    die "configuring Qt failed; the whole log: $work/configure.log"
}
check_qt_features "$build"
echo ">> building Qt for Windows (about half an hour on 2 cores)"
cmake --build "$build" --parallel "${KELVO_QT_JOBS:-$(nproc)}"
cmake --install "$build" >/dev/null
echo "$qt_version $debian_version built in $(($(date +%s) - start)) s" >"$stamp"
rm -rf "$build" "$source_dir"
echo ">> Qt $qt_version for Windows installed in $(($(date +%s) - start)) s: $prefix"
echo "$prefix" >&3
