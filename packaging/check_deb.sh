#!/bin/bash
# Builds the Debian package with CPack, checks its control file and contents, and has lintian
# check it: any error or warning fails, the informational tags are printed.
#   check_deb.sh BUILD_DIR APP_ID DESIGN_ICON SIZE...   (the icon's sizes in px, the design's among them)
set -euo pipefail
# shellcheck source=scripts/common.sh
source "$(dirname "$0")/../scripts/common.sh"
# The tools' output is read below: in Russian readelf's, and so hardening-check's, reads otherwise.
export LC_ALL=C.UTF-8 LANGUAGE=
build=$1 id=$2 design_icon=$3
sizes=("${@:4}")
[ ${#sizes[@]} -gt 0 ] || die "no icon sizes given"
for tool in cpack dpkg-deb dpkg-shlibdeps dpkg-parsechangelog file lintian man lexgrog compare identify objdump iconv hardening-check; do
    command -v "$tool" >/dev/null ||
        die "$tool not found (Debian: cmake, dpkg-dev, file, lintian, man-db, imagemagick, binutils, libc-bin, devscripts)"
done
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 ||
    { cat "$out/cpack.log"; die "cpack -G DEB failed"; }
debs=("$out"/*.deb)
if [ ${#debs[@]} != 1 ] || [ ! -f "${debs[0]}" ]; then die "expected one .deb, got: ${debs[*]}"; fi
deb=${debs[0]}
dpkg-deb -f "$deb"
package=$(dpkg-deb -f "$deb" Package)
version=$(dpkg-deb -f "$deb" Version)

depends=$(dpkg-deb -f "$deb" Depends)
recommends=$(dpkg-deb -f "$deb" Recommends)
[ "$recommends" = qt6-wayland ] || die "Recommends is not qt6-wayland (for Wayland-only systems): $recommends"

doc=./usr/share/doc/$package
expected=(./usr/bin/KelvoCalculator "./usr/share/applications/$id.desktop"
    "./usr/share/metainfo/$id.metainfo.xml" ./usr/share/man/man1/KelvoCalculator.1.gz
    "$doc/changelog.gz" "$doc/copyright")
for size in "${sizes[@]}"; do
    expected+=("./usr/share/icons/hicolor/${size}x$size/apps/$id.png")
done
contents=$(dpkg-deb -c "$deb" | awk '{print $NF}')
for path in "${expected[@]}"; do
    grep -qx "$path" <<<"$contents" || die "the package lacks $path"
done
root=$out/root
dpkg-deb -x "$deb" "$root"

# Depends names exactly the packages of the libraries the program links, Qt's ABI and the font
# it finds through fontconfig: a library missing from it leaves the program unable to start.
program=$root/usr/bin/KelvoCalculator
mapfile -t needed < <(objdump -p "$program" | awk '$1 == "NEEDED" {print $2}')
[ ${#needed[@]} -gt 0 ] || die "objdump finds no NEEDED library in the program"
# The Qt whose private platform interface the program calls, at its exact version (a Qt upgrade
# must not leave the program calling into another layout), as libqt6core6 provides it.
abi=$(dpkg-query -W -f='${Provides}' libqt6core6 | grep -o 'qt6-base-abi (= [^)]*)') ||
    die "libqt6core6 provides no qt6-base-abi"
grep -qF "$abi" <<<"$depends" || die "Depends does not name $abi: $depends"
linked=(fonts-liberation2 qt6-base-abi)
for soname in "${needed[@]}"; do
    owner=$(dpkg -S "*/$soname" 2>/dev/null | awk -v so="/$soname" '
        $NF ~ /^(\/usr)?\/lib\// && substr($NF, length($NF) - length(so) + 1) == so {
            sub(/[:,].*/, "", $1); print $1 }' | sort -u)
    [ "$(wc -w <<<"$owner")" = 1 ] || die "cannot tell which one package holds $soname: ${owner:-none}"
    linked+=("$owner")
done
expected_names=$(printf '%s\n' "${linked[@]}" | sort -u)
depends_names=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/[ (].*//' | sort -u)
[ "$depends_names" = "$expected_names" ] ||
    die "Depends is not what the program links (${needed[*]}), Qt's ABI and the font:
  Depends:  $(tr '\n' ' ' <<<"$depends_names")
  expected: $(tr '\n' ' ' <<<"$expected_names")"

# The same bytes every time: every member and file dated from the changelog, owned by root.
epoch=$(dpkg-parsechangelog -l "$(dirname "$0")/changelog" -S Timestamp)
while read -r mode owner size date time name; do
    stamp=$(date -u -d "$date $time" +%s)
    [ "$stamp" = "$epoch" ] || die "$name is dated $date $time, not the changelog's $(date -u -d "@$epoch" '+%F %R')"
    [ "$owner" = root/root ] || die "$name is owned by $owner"
    : "$mode" "$size"
done < <(dpkg-deb --fsys-tarfile "$deb" | tar -tv --full-time | awk '{print $1, $2, $3, $4, substr($5, 1, 8), $6}')

# Every size is the 32 x 32 design, nearest neighbour: each pixel the design's pixel under its
# centre, a centre on the line between two taking the right or lower one (ImageMagick's sample
# point nudged right of the centre decides ties the same way).
cmp -s "$root/usr/share/icons/hicolor/32x32/apps/$id.png" "$design_icon" ||
    die "the 32 x 32 icon is not $design_icon"
for size in "${sizes[@]}"; do
    icon=$root/usr/share/icons/hicolor/${size}x$size/apps/$id.png
    file -b "$icon" | grep -q "^PNG image data, $size x $size, 8-bit/color RGBA" ||
        die "the $size px icon is not a $size x $size RGBA PNG: $(file -b "$icon")"
    convert "$design_icon" -define sample:offset=51 -sample "${size}x$size" "$out/expected.png"
    differing=$(compare -metric AE "$icon" "$out/expected.png" null: 2>&1) || true
    [ "$differing" = 0 ] || die "the $size px icon is not the design scaled nearest-neighbour ($differing pixels differ)"
done

# The manual page renders without a complaint in every locale and names the program and the menu
# entry: in Cyrillic where the locale is UTF-8, in iconv's Latin transliteration elsewhere.
manpage=$root/usr/share/man/man1/KelvoCalculator.1.gz
menu=$(sed -n 's/^Name=//p' "$root/usr/share/applications/$id.desktop")
menu_latin=$(LC_ALL=C iconv -f UTF-8 -t ASCII//TRANSLIT <<<"$menu")
[[ $menu_latin =~ ^[A-Za-z\ ]+$ ]] || die "iconv cannot spell the menu name \"$menu\" in Latin: $menu_latin"
# lintian's own reading, then a reader's in each locale.
warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' man --warnings -E UTF-8 -l -Tutf8 -Z "$manpage" 2>&1 >/dev/null)
[ -z "$warnings" ] || die "man warns about KelvoCalculator(1): $warnings"
# The menu name is looked for with the lines joined, as man fills them.
rendered() { LC_ALL=$1 MANWIDTH=80 "${@:2}" | tr -s ' \n' '  '; }
for case in "C|$menu_latin" "POSIX|$menu_latin" "C.UTF-8|$menu" "ru_RU.UTF-8|$menu"; do
    locale=${case%%|*} shown=${case#*|}
    if [ "$locale" = ru_RU.UTF-8 ] && ! locale -a | grep -qix 'ru_RU.utf-\?8'; then
        echo "note: no ru_RU.UTF-8 locale here, KelvoCalculator(1) not read in it"
        continue
    fi
    warnings=$(LC_ALL=$locale man --warnings -l "$manpage" 2>&1 >/dev/null)
    [ -z "$warnings" ] || die "LC_ALL=$locale man -l KelvoCalculator(1) warns: $warnings"
    page=$(rendered "$locale" man -l "$manpage")
    grep -Eq " KelvoCalculator +- plan " <<<"$page" || die "KelvoCalculator(1) in $locale has no NAME line for it"
    grep -qF "$shown" <<<"$page" || die "KelvoCalculator(1) in $locale does not name the menu entry \"$shown\""
done
whatis=$(LC_ALL=C lexgrog "$manpage") || die "lexgrog finds no name in KelvoCalculator(1)"
[[ $whatis == *': "KelvoCalculator - plan '* ]] || die "lexgrog reads KelvoCalculator(1) as: $whatis"
# man-db keeps one formatted copy of a page for every reader: one cached by a reader in the C
# locale (root's shell, a cron job) must still name the menu entry for a later UTF-8 reader.
mkdir -p "$out/man/man1" "$out/man/cat1"
cp "$manpage" "$out/man/man1/"
rendered C man -M "$out/man" KelvoCalculator >/dev/null 2>&1
[ -f "$out/man/cat1/KelvoCalculator.1.gz" ] || die "man-db cached no page in $out/man/cat1: the check checks nothing"
page=$(rendered C.UTF-8 man -M "$out/man" KelvoCalculator)
grep -qF "\"$menu_latin\"" <<<"$page" ||
    die "the page man-db cached in the C locale lost the menu entry's name"

# The changelog's latest entry is this version; the copyright names the metadata's licence.
zcat "$root/$doc/changelog.gz" >"$out/changelog"
logged=$(dpkg-parsechangelog -l "$out/changelog" -S Version)
[ "$logged" = "$version" ] || die "the changelog's latest entry is $logged, the package is $version"
licence=$(sed -n 's:.*<project_license>\(.*\)</project_license>.*:\1:p' \
    "$root/usr/share/metainfo/$id.metainfo.xml")
[ -n "$licence" ] || die "the metadata names no project_license"
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
    "$root/$doc/copyright" || die "the copyright file is not machine-readable (DEP-5)"
grep -qx "License: $licence" "$root/$doc/copyright" ||
    die "the copyright file does not name the metadata's licence $licence"

# Built with Debian's hardening: PIE, the stack protector, fortified functions, full RELRO and
# immediate binding. Debian 12's flags have no control-flow protection (its own packages are
# built without), so that one check is left out.
hardening-check --nocfprotection "$program" ||
    die "the program is not built with Debian's hardening flags"

# Debian's own checker, pedantic and informational tags shown: it says nothing at all.
said=$(lintian --fail-on error,warning,info,pedantic --display-info --pedantic \
    --tag-display-limit 0 "$deb" 2> >(grep -v '^running with root privileges' >&2)) ||
    die "lintian finds something in $(basename "$deb"): $said"
[ -z "$said" ] || die "lintian says of $(basename "$deb"): $said"
echo "package ok: $(basename "$deb")"
