# shellcheck shell=bash
# Sourced by the scripts that build. configure_build SOURCE BUILD [CMAKE OPTION...] configures the
# build folder BUILD from SOURCE with Ninja on every call (cheap on a configured folder), so a
# changed option is never lost in an old cache. When the options differ from the folder's last
# ones it starts from a fresh cache, so an option no longer given does not linger either.
# run_suite BUILD [CTEST OPTION...] runs the tests of a built folder.
# shellcheck source=scripts/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# The compiles go through ccache where it is installed (KELVO_CCACHE=0: never), into the machine's
# cache folder, so that a fresh clone compiles only what it changed. Paths in the clone are compiled
# as relative ones (KELVO_RELATIVE_PATHS), and ccache hashes them so (its base folder is the
# clone's): a clone in another folder finds the same objects.
compiler_cache() {
    [ "${KELVO_CCACHE:-1}" != 0 ] && command -v ccache >/dev/null || return 0
    local root
    root=$(cd "$1" && pwd -P)
    echo "-DCMAKE_CXX_COMPILER_LAUNCHER=env;CCACHE_DIR=$(kelvo_cache)/ccache;CCACHE_BASEDIR=$root;ccache"
    echo "-DKELVO_RELATIVE_PATHS=ON"
}

configure_build() {
    local source=$1 build=$2
    shift 2
    local cached
    mapfile -t cached < <(compiler_cache "$source")
    set -- "$@" "${cached[@]}"
    local options="$source -G Ninja $*"
    local stamp=$build/kelvo-options.txt
    local fresh=()
    if [ ! -f "$build/CMakeCache.txt" ]; then
        echo ">> configuring $build"
    elif [ "$(cat "$stamp" 2>/dev/null)" != "$options" ]; then
        echo ">> the options of $build changed: configuring it afresh"
        fresh=(--fresh)
    fi
    local log
    if ! log=$(cmake "${fresh[@]}" -S "$source" -B "$build" -G Ninja "$@" 2>&1); then
        echo "$log" >&2
        die "cannot configure $build"
    fi
    # A first configuration and any warning are worth reading; a repeat that changed nothing is not.
    if [ ${#fresh[@]} -gt 0 ] || [ ! -f "$stamp" ] || [[ $log == *"CMake Warning"* ]]; then
        echo "$log"
    fi
    echo "$options" >"$stamp"
}

# run_suite BUILD [CTEST OPTION...]: the tests of the build folder BUILD (every one, unless the
# options choose), as many at a time as the machine has cores.
run_suite() {
    local build=$1
    shift
    echo ">> running the tests in $build${*:+ ($*)}"
    # The widget tests run on the offscreen platform; nothing here needs a display.
    (
        unset DISPLAY WAYLAND_DISPLAY
        ctest --test-dir "$build" --output-on-failure -j"$(nproc)" "$@"
    )
}

