#!/bin/bash
# Builds the Debian package with CPack, checks its control file and contents, and has lintian
# check it: any error or warning fails, the informational tags are printed.
#   check_deb.sh BUILD_DIR APP_ID DESIGN_ICON
set -euo pipefail
build=$1 id=$2 design_icon=$3
for tool in cpack dpkg-deb dpkg-shlibdeps dpkg-parsechangelog file lintian man compare identify; do
    command -v "$tool" >/dev/null ||
        { echo "FAIL: $tool not found (Debian: cmake, dpkg-dev, file, lintian, man-db, imagemagick)"; exit 1; }
done
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 ||
    { cat "$out/cpack.log"; fail "cpack -G DEB failed"; }
debs=("$out"/*.deb)
[ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || fail "expected one .deb, got: ${debs[*]}"
deb=${debs[0]}
dpkg-deb -f "$deb"
package=$(dpkg-deb -f "$deb" Package)
version=$(dpkg-deb -f "$deb" Version)

depends=$(dpkg-deb -f "$deb" Depends)
for pkg in libqt6widgets6 libqt6gui6 libqt6core6 fonts-liberation2; do
    tr ',' '\n' <<<"$depends" | grep -Eq "^ *$pkg( |\$)" || fail "Depends lacks $pkg: $depends"
done

sizes=(16 24 32 48 64 128 256)
doc=./usr/share/doc/$package
expected=(./usr/bin/KelvoCalculator ./usr/share/applications/$id.desktop
    ./usr/share/metainfo/$id.metainfo.xml ./usr/share/man/man1/KelvoCalculator.1.gz
    "$doc/changelog.gz" "$doc/copyright")
for size in "${sizes[@]}"; do
    expected+=("./usr/share/icons/hicolor/${size}x$size/apps/$id.png")
done
contents=$(dpkg-deb -c "$deb" | awk '{print $NF}')
for path in "${expected[@]}"; do
    grep -qx "$path" <<<"$contents" || fail "the package lacks $path"
done
root=$out/root
dpkg-deb -x "$deb" "$root"

# Every size is the 32 x 32 design, nearest neighbour: each pixel the design's pixel under its
# centre, a centre on the line between two taking the right or lower one (ImageMagick's sample
# point nudged right of the centre decides ties the same way).
cmp -s "$root/usr/share/icons/hicolor/32x32/apps/$id.png" "$design_icon" ||
    fail "the 32 x 32 icon is not $design_icon"
for size in "${sizes[@]}"; do
    icon=$root/usr/share/icons/hicolor/${size}x$size/apps/$id.png
    file -b "$icon" | grep -q "^PNG image data, $size x $size, 8-bit/color RGBA" ||
        fail "the $size px icon is not a $size x $size RGBA PNG: $(file -b "$icon")"
    convert "$design_icon" -define sample:offset=51 -sample "${size}x$size" "$out/expected.png"
    differing=$(compare -metric AE "$icon" "$out/expected.png" null: 2>&1) || true
    [ "$differing" = 0 ] || fail "the $size px icon is not the design scaled nearest-neighbour ($differing pixels differ)"
done

# The manual page renders without a complaint and names the program.
manpage=$root/usr/share/man/man1/KelvoCalculator.1.gz
warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' man --warnings -E UTF-8 -l -Tutf8 -Z "$manpage" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man warns about KelvoCalculator(1): $warnings"
page=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$manpage")
grep -Eq "^ +KelvoCalculator +- " <<<"$page" || fail "KelvoCalculator(1) has no NAME line for it"

# The changelog's latest entry is this version; the copyright names the metadata's licence.
zcat "$root/$doc/changelog.gz" >"$out/changelog"
logged=$(dpkg-parsechangelog -l "$out/changelog" -S Version)
[ "$logged" = "$version" ] || fail "the changelog's latest entry is $logged, the package is $version"
licence=$(sed -n 's:.*<project_license>\(.*\)</project_license>.*:\1:p' \
    "$root/usr/share/metainfo/$id.metainfo.xml")
[ -n "$licence" ] || fail "the metadata names no project_license"
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
    "$root/$doc/copyright" || fail "the copyright file is not machine-readable (DEP-5)"
grep -qx "License: $licence" "$root/$doc/copyright" ||
    fail "the copyright file does not name the metadata's licence $licence"

# Debian's own checker, pedantic and informational tags shown; errors and warnings fail.
lintian --fail-on error,warning --display-info --pedantic --tag-display-limit 0 "$deb" \
    2> >(grep -v '^running with root privileges' >&2) ||
    fail "lintian finds errors or warnings in $(basename "$deb")"
echo "package ok: $(basename "$deb")"
