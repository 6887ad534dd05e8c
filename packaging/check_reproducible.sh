#!/bin/bash
# Two copies of the source tree, in folders of different names and depths (one with a space and
# Cyrillic letters), built one after the other by scripts/package.sh under different umasks, time zones and locales, give the same bytes.
#   check_reproducible.sh SOURCE_DIR
set -euo pipefail
# shellcheck source=scripts/common.sh
source "$(dirname "$0")/../scripts/common.sh"
src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for tool in cmp dpkg-deb git tar; do
    command -v "$tool" >/dev/null || die "$tool not found"
done

# The date comes from the changelog; the build's own settings are the script's.
unset SOURCE_DATE_EPOCH CMAKE_BUILD_TYPE CXXFLAGS CFLAGS LDFLAGS
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-2}
# Each build compiles for itself: objects the first left in a compiler cache would make the second
# the same whatever its folder, time zone or umask did to them.
export KELVO_CCACHE=0
one=$work/a/kelvo
# The second's path has a space and Cyrillic letters, as an operator's folder may.
two="$work/second checkout/сборка kelvo/of/kelvo-calculator"
copy_checkout "$src" "$one"
started_one=$(date +%s)
(umask 022 && cd "$one" && TZ=UTC LC_ALL=C scripts/package.sh) >"$work/one.log" 2>&1 ||
    { cat "$work/one.log"; die "the first build failed"; }
sleep 1
copy_checkout "$src" "$two"
started_two=$(date +%s)
(umask 002 && cd "$two" && TZ=Asia/Novosibirsk LC_ALL=C.UTF-8 scripts/package.sh) >"$work/two.log" 2>&1 ||
    { cat "$work/two.log"; die "the second build failed"; }
[ "$started_one" != "$started_two" ] || die "the two builds started in the same second"

debs=("$one"/build/package/packages/*.deb "$two"/build/package/packages/*.deb)
[ ${#debs[@]} = 2 ] || die "expected one package from each build, got: ${debs[*]}"
if ! cmp "${debs[0]}" "${debs[1]}"; then
    cmp -s "$one/build/package/app/KelvoCalculator" "$two/build/package/app/KelvoCalculator" ||
        echo "the programs differ: $(cmp "$one/build/package/app/KelvoCalculator" "$two/build/package/app/KelvoCalculator")"
    diff <(dpkg-deb -I "${debs[0]}") <(dpkg-deb -I "${debs[1]}") || true
    diff <(dpkg-deb -c "${debs[0]}") <(dpkg-deb -c "${debs[1]}") || true
    die "two builds of one tree give different packages"
fi
echo "the same package from $one and $two: $(sha256sum <"${debs[0]}" | cut -d' ' -f1) ($(stat -c %s "${debs[0]}") bytes)"
