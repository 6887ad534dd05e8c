#!/bin/bash
# Two copies of the source tree, in folders of different names and depths (one with a space and
# Cyrillic letters in its path), built one after the other by scripts/windows-package.sh under
# different umasks, time zones and locales, give the same program, installer and zip.
#   check_reproducible.sh SOURCE_DIR
set -euo pipefail
# shellcheck source=scripts/common.sh
source "$(dirname "$0")/../../scripts/common.sh"
src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for tool in cmp git tar sha256sum; do
    command -v "$tool" >/dev/null || die "$tool not found"
done

# The date comes from the changelog; the build's own settings are the script's.
unset SOURCE_DATE_EPOCH CMAKE_BUILD_TYPE CXXFLAGS CFLAGS LDFLAGS KELVO_WINDOWS_TARGET
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-2}
# Each build compiles for itself: objects the first left in a compiler cache would make the second
# the same whatever its folder, time zone or umask did to them.
export KELVO_CCACHE=0
one=$work/a/kelvo
two="$work/сборка kelvo/second checkout/kelvo-calculator"
copy_checkout "$src" "$one"
started_one=$(date +%s)
(umask 022 && cd "$one" && TZ=UTC LC_ALL=C scripts/windows-package.sh) >"$work/one.log" 2>&1 ||
    { cat "$work/one.log"; die "the first build failed"; }
sleep 1
copy_checkout "$src" "$two"
started_two=$(date +%s)
(umask 002 && cd "$two" && TZ=Asia/Novosibirsk LC_ALL=C.UTF-8 scripts/windows-package.sh) \
    >"$work/two.log" 2>&1 || { cat "$work/two.log"; die "the second build failed"; }
[ "$started_one" != "$started_two" ] || die "the two builds started in the same second"

stage=build/windows/packaging/windows/stage/KelvoCalculator.exe
files=("$stage")
for tree in "$one" "$two"; do
    [ -f "$tree/$stage" ] || die "no program in $tree"
done
mapfile -t packages < <(cd "$one" && find build/windows/packages -maxdepth 1 -type f | sort)
[ ${#packages[@]} = 2 ] || die "expected an installer and a zip, got: ${packages[*]}"
files+=("${packages[@]}")
different=0
for file in "${files[@]}"; do
    [ -f "$two/$file" ] || die "the second build made no $file"
    if cmp "$one/$file" "$two/$file"; then
        echo "the same ${file##*/} from both: $(sha256sum <"$one/$file" | cut -d' ' -f1)" \
            "($(stat -c %s "$one/$file") bytes)"
    else
        different=1
    fi
done
[ "$different" = 0 ] || die "two builds of one tree give different Windows files"
