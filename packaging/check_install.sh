#!/bin/bash
# Installs the build into a scratch prefix and validates what a desktop reads from it.
#   check_install.sh BUILD_DIR APP_ID
set -euo pipefail
# shellcheck source=scripts/common.sh
source "$(dirname "$0")/../scripts/common.sh"
build=$1 id=$2
for tool in desktop-file-validate appstreamcli file; do
    command -v "$tool" >/dev/null || die "$tool not found (Debian: desktop-file-utils, appstream, file)"
done
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

desktop=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
icon=$prefix/share/icons/hicolor/32x32/apps/$id.png

desktop-file-validate "$desktop" || die "desktop-file-validate rejects $id.desktop"
appstreamcli validate --no-net "$metainfo" || die "appstreamcli rejects $id.metainfo.xml"

# What the entry and the metadata name must be what was installed.
[ "$(sed -n 's/^Icon=//p' "$desktop")" = "$id" ] || die "the desktop entry's Icon is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    die "the metadata does not launch $id.desktop"
[ -f "$icon" ] || die "no icon at share/icons/hicolor/32x32/apps/$id.png"
file -b "$icon" | grep -q '^PNG image data, 32 x 32,' || die "the icon is not a 32 x 32 PNG: $(file -b "$icon")"

exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[ -n "$exec_name" ] || die "the desktop entry has no Exec"
[ -x "$prefix/bin/$exec_name" ] || die "the desktop entry runs $exec_name, which is not in bin/"
grep -q "<binary>$exec_name</binary>" "$metainfo" || die "the metadata does not provide $exec_name"
echo "installed and valid: $(cd "$prefix" && find . -type f | sort | tr '\n' ' ')"
