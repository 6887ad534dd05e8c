#!/bin/bash
# Builds the Debian package with CPack and checks its control file and contents.
#   check_deb.sh BUILD_DIR APP_ID HAVE_PROGRAM(0|1)
set -euo pipefail
build=$1 id=$2 have_program=$3
if [ "$have_program" != 1 ]; then
    echo "skipped: no program target in this build to package"
    exit 77
fi
for tool in cpack dpkg-deb dpkg-shlibdeps file; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool not found (Debian: cmake, dpkg-dev, file)"; exit 1; }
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

depends=$(dpkg-deb -f "$deb" Depends)
for pkg in libqt6widgets6 libqt6gui6 libqt6core6 fonts-liberation2; do
    tr ',' '\n' <<<"$depends" | grep -Eq "^ *$pkg( |\$)" || fail "Depends lacks $pkg: $depends"
done
contents=$(dpkg-deb -c "$deb" | awk '{print $NF}')
for path in ./usr/bin/KelvoCalculator ./usr/share/applications/$id.desktop \
    ./usr/share/metainfo/$id.metainfo.xml ./usr/share/icons/hicolor/32x32/apps/$id.png; do
    grep -qx "$path" <<<"$contents" || fail "the package lacks $path"
done
echo "package ok: $(basename "$deb")"
