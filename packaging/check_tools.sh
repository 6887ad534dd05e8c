#!/bin/bash
# Packing fails, naming what is missing, and leaves no .deb when a tool that computes the package's
# library dependencies is not on PATH (each taken away in turn by a PATH of links to every other
# program); the last step refuses a package whose dependencies name no C library.
#   check_tools.sh BUILD_DIR PACKAGING_DIR
set -euo pipefail
# shellcheck source=scripts/common.sh
source "$(dirname "$0")/../scripts/common.sh"
build=$1 packaging=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# A folder of links to every program on PATH, the first of each name as the shell finds it; each
# case takes one link away and puts it back.
farm=$out/path
mkdir "$farm"
declare -A seen=()
programs=()
IFS=: read -ra dirs <<<"$PATH"
for dir in "${dirs[@]}"; do
    for program in "$dir"/*; do
        name=${program##*/}
        if [ -x "$program" ] && [ -z "${seen[$name]:-}" ]; then
            seen[$name]=1
            programs+=("$program")
        fi
    done
done
ln -s -t "$farm" -- "${programs[@]}"

for case in dpkg-shlibdeps:dpkg-dev file:file objdump:binutils dpkg-parsechangelog:dpkg-dev dpkg-deb:dpkg; do
    tool=${case%%:*} package=${case#*:}
    command -v "$tool" >/dev/null || die "$tool is not installed here to take away (Debian: $package)"
    target=$(readlink "$farm/$tool")
    rm "$farm/$tool"
    PATH=$farm command -v "$tool" >/dev/null && die "$tool is still on the PATH without it"
    dest=$out/packages-without-$tool
    status=0
    log=$(PATH=$farm cpack -G DEB --config "$build/CPackConfig.cmake" -B "$dest" 2>&1) || status=$?
    [ "$status" != 0 ] || die "cpack without $tool exited 0: $log"
    expected="$tool is not found (Debian package $package)"
    grep -qF "$expected" <<<"$(tr -s ' \n' '  ' <<<"$log")" ||
        die "cpack without $tool does not say \"$expected\": $log"
    if compgen -G "$dest/*.deb" >/dev/null; then die "cpack without $tool left $(ls "$dest"/*.deb)"; fi
    echo "without $tool: cpack exits $status, \"$expected\""
    ln -s "$target" "$farm/$tool"
done

# A package whose dependencies were not computed: the font alone.
tree=$out/bare
mkdir -p "$tree/DEBIAN" "$tree/usr/bin"
printf '%s\n' 'Package: kelvo-calculator' 'Version: 1.0.0' 'Architecture: amd64' \
    'Maintainer: KELVO calculator team <calculator@kelvo.invalid>' 'Depends: fonts-liberation2' \
    'Description: test package' ' Without its library dependencies.' >"$tree/DEBIAN/control"
cp /bin/true "$tree/usr/bin/KelvoCalculator"
dpkg-deb --root-owner-group --build "$tree" "$out/bare.deb" >/dev/null
status=0
log=$(SOURCE_DATE_EPOCH=0 bash "$packaging/repack_deb.sh" "$out/bare.deb" 2>&1) || status=$?
[ "$status" != 0 ] || die "repack_deb.sh accepted a package that depends on fonts-liberation2 alone"
grep -qF "depends on no C library" <<<"$log" || die "repack_deb.sh does not say why it refuses: $log"
echo "a package without its library dependencies: refused, \"$log\""
