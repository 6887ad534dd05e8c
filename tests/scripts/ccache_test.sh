#!/bin/bash
# The compiler cache of the build scripts (scripts/buildfolder.sh): a second checkout, in another
# folder at another depth (a space and Cyrillic letters in its name), compiles nothing that the first compiled, and no
# object names the folder of either.
#   ccache_test.sh SOURCE_DIR
set -euo pipefail
source "$1/scripts/common.sh"
command -v ccache >/dev/null || die "no ccache (the test command's set-up installs it)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export KELVO_CACHE=$work/cache KELVO_CCACHE=1
export CCACHE_DIR=$KELVO_CACHE/ccache

# The calculation core alone: a few objects, no Qt.
build_core() {
    copy_checkout "$1" "$2"
    (
        cd "$2"
        source scripts/buildfolder.sh
        configure_build . build/core -DKELVO_GUI=OFF -DBUILD_TESTING=OFF -DKELVO_BENCH=OFF >/dev/null
        cmake --build build/core --target kelvo_calc >/dev/null
    ) || die "the core did not build in $2"
}
# ccache's count of one statistic (ccache --print-stats: a name and a number a line).
stat() { ccache --print-stats | awk -v name="$1" '$1 == name { print $2 }'; }

build_core "$1" "$work/one/kelvo"
compiled=$(stat cache_miss)
[ "$compiled" -gt 0 ] || die "the first build compiled nothing through ccache"
ccache --zero-stats >/dev/null
build_core "$1" "$work/second checkout/сборка kelvo/of/kelvo"
hits=$(($(stat direct_cache_hit) + $(stat preprocessed_cache_hit)))
misses=$(stat cache_miss)
if [ "$misses" != 0 ] || [ "$hits" != "$compiled" ]; then
    die "the second checkout compiled $misses of $compiled objects anew ($hits from the cache)"
fi
named=$(find "$work/one" "$work/second checkout" -name '*.o' -exec grep -lF "$work" {} + || true)
[ -z "$named" ] || die "objects name their checkout's folder: $named"
echo "the second checkout took all $compiled objects from the cache; none names a folder"
