# shellcheck shell=bash
# Sourced by the scripts that build. configure_build SOURCE BUILD [CMAKE OPTION...] configures the
# build folder BUILD from SOURCE with Ninja on every call (cheap on a configured folder), so a
# changed option is never lost in an old cache. When the options differ from the folder's last
# ones it starts from a fresh cache, so an option no longer given does not linger either.
# run_suite BUILD [CTEST OPTION...] runs the tests of a built folder.
configure_build() {
    local source=$1 build=$2
    shift 2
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
        echo "!! cannot configure $build" >&2
        exit 1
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

