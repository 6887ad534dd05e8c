#!/bin/bash
# Packs a Debian package again so that the same tree gives the same bytes: owner and group root,
# directories and programs 0755, other files 0644, every time SOURCE_DATE_EPOCH, members in
# dpkg-deb's sorted order, xz (which stores no time). First refuses a package whose Depends lacks
# the C library, which any program the dynamic linker starts needs: its dependencies were not computed.
#   repack_deb.sh DEB
set -euo pipefail
deb=$1
: "${SOURCE_DATE_EPOCH:?repack_deb.sh needs SOURCE_DATE_EPOCH}"
depends=$(dpkg-deb -f "$deb" Depends)
if ! tr ',' '\n' <<<"$depends" | grep -Eq '^ *libc6( |$)'; then
    echo "the package depends on no C library (Depends: ${depends:-nothing}): its library dependencies were not computed" >&2
    exit 1
fi
tree=$(mktemp -d "${deb%.deb}.XXXXXX")
trap 'rm -rf "$tree"' EXIT
dpkg-deb -R "$deb" "$tree/root"
find "$tree/root" -type d -exec chmod 0755 {} +
find "$tree/root" -type f -perm /111 -exec chmod 0755 {} +
find "$tree/root" -type f ! -perm /111 -exec chmod 0644 {} +
find "$tree/root" -exec touch --no-dereference --date="@$SOURCE_DATE_EPOCH" {} +
dpkg-deb --root-owner-group -Zxz --threads-max=1 --build "$tree/root" "$deb" >/dev/null
