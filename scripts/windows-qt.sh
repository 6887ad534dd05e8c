#!/bin/bash
# Builds Qt for 64-bit Windows (static, only what the calculator and its tests use) from Debian's
# own qt6-base source with mingw-w64, and installs it into a cache folder outside the clone, so it
# is built once per machine. Prints the install folder on standard output, its progress on the
# standard error.
# The folder is keyed by the Qt version and a hash of everything that shapes the build; a stamp,
# written last, marks a complete install, and with it present nothing is done.
#   scripts/windows-qt.sh [--key]   (--key: print the install folder and build nothing)
#   KELVO_CACHE   where the cache lives (/var/cache/kelvo, or ~/.cache/kelvo when that is not writable)
#   KELVO_QT_JOBS parallel compile jobs (as many as the machine has cores)
set -euo pipefail
key_only=false
[ "${1:-}" = --key ] && key_only=true
# What it says goes to the standard error; the folder alone to the standard output.
exec 3>&1 1>&2

root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/common.sh
source "$root/scripts/common.sh"
# shellcheck source=scripts/deps.sh
source "$root/scripts/deps.sh"

$key_only || ensure_packages --no-install-recommends "${WINDOWS_QT_PACKAGES[@]}"

qt_version=6.4.2
# The host Qt's tools (moc, rcc, uic) generate code for the target, so both come from one source.
debian_version=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null || true)
toolchain=$root/packaging/windows/mingw-w64-x86_64.cmake

# Modules and features the program does not use are left out; tablet events too, since Debian's
# source drops the wintab files. Windows draws the text (GDI), so no FreeType; HarfBuzz stays, as
# without it Qt sets text without the font's kerning (the captions a pixel or two wider at 192 dpi,
# where the widest has little room to spare). What the window uses stays: the line edit with its
# context menu, undo and clipboard, labels, tooltips, shortcuts, the Fusion style, accessibility,
# BMP and PNG pictures.
options=(
    -DCMAKE_BUILD_TYPE=MinSizeRel
    # Each function and datum in a section of its own, so that the program's link keeps only
    # what it reaches (--gc-sections).
    # PCRE2 without its just-in-time compiler: the window matches no pattern, and the compiler
    # alone would be 150 kB of the program.
    "-DCMAKE_C_FLAGS=-ffunction-sections -fdata-sections -DPCRE2_DISABLE_JIT"
    "-DCMAKE_CXX_FLAGS=-ffunction-sections -fdata-sections"
    -DBUILD_SHARED_LIBS=OFF
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    -DQT_BUILD_BENCHMARKS=OFF
    -DFEATURE_tabletevent=OFF
    -DFEATURE_network=OFF
    -DFEATURE_sql=OFF
    -DFEATURE_opengl=OFF
    -DFEATURE_dbus=OFF
    -DFEATURE_xml=OFF
    -DFEATURE_printsupport=OFF
    -DFEATURE_concurrent=OFF
    -DFEATURE_direct2d=OFF
    # Qt's DirectWrite font database needs Direct2D: without, the window plug-in would name it
    # and the program would not link. Windows' GDI font database is the default in any case.
    -DFEATURE_directwrite3=OFF
    -DFEATURE_freetype=OFF
    -DFEATURE_jpeg=OFF
    -DFEATURE_gif=OFF
    -DFEATURE_ico=OFF
    -DFEATURE_sql_sqlite=OFF
    -DFEATURE_vulkan=OFF
    # SHA-3 without its speed-optimised absorbing (Qt's own option): the window hashes nothing,
    # and the fast form alone would be 127 kB of the program.
    -DFEATURE_sha3_fast=OFF
)
# Widgets, dialogs, views, models and formats the window has none of; the item views take the
# completer and the combo box with them. Some stay although the window has none: the main window
# and its tool bar (Qt 6.4.2 compiles their headers into its compatibility code whatever the
# features say), the message box and its check box (its accessible interface is always built)
# and XPM pictures (drag and drop's cursors are drawn in them). Style sheets go (the window sets
# none; Fusion draws it), and with them the CSS-styled Windows style they derive from stays only
# as a plain style; MIME types (no database on Windows) and time zones (the window shows no date).
for feature in itemviews graphicsview mdiarea dockwidget toolbox statusbar tabwidget tabbar \
    splitter dial lcdnumber keysequenceedit commandlinkbutton splashscreen textbrowser textedit \
    scrollarea scrollbar slider progressbar groupbox buttongroup style_stylesheet \
    mimetype timezone \
    syntaxhighlighter wizard colordialog fontdialog filedialog errormessage inputdialog \
    progressdialog datetimeedit calendarwidget scroller gestures style_windowsvista undoview \
    textodfwriter textmarkdownreader textmarkdownwriter pdf movie picture imageformat_ppm \
    imageformat_xbm image_heuristic_mask systemtrayicon sessionmanager whatsthis \
    filesystemmodel standarditemmodel undocommand undostack undogroup sortfilterproxymodel \
    identityproxymodel transposeproxymodel concatenatetablesproxymodel process sharedmemory \
    systemsemaphore filesystemwatcher datetimeparser mimetype_database jalalicalendar \
    hijricalendar islamiccivilcalendar; do
    options+=("-DFEATURE_$feature=OFF")
done
# Everything that shapes the build is in the key: this script (the options and the patch to
# Qt's source below), the toolchain file, and Debian's versions of Qt's source, of the host tools
# and of the cross compiler, its binutils and its Windows headers and libraries (the compiler's
# own --version says only "12-posix" across Debian's revisions).
key=$({
    echo "$debian_version"
    cat "${BASH_SOURCE[0]}" "$toolchain"
    x86_64-w64-mingw32-g++-posix --version 2>/dev/null | head -n 1
    dpkg-query -W -f='${Package} ${Version}\n' qt6-base-dev-tools g++-mingw-w64-x86-64-posix \
        gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev cmake 2>/dev/null
} | sha256sum | cut -c1-12)

cache=$(kelvo_cache)
prefix=$cache/qt-$qt_version-mingw-$key
stamp=$prefix/kelvo-qt-complete
if $key_only; then
    echo "$prefix" >&3
    exit 0
fi

# One build per folder at a time: a second caller waits for the first and then finds it done.
if [ -z "${KELVO_QT_LOCK_HELD:-}" ]; then
    mkdir -p "$cache"
    exec 9>"$prefix.lock"
    if ! flock -n 9; then
        echo ">> another Qt for Windows build is running into $prefix: waiting for it"
        flock 9
    fi
fi

if [ -f "$stamp" ]; then
    echo ">> Qt $qt_version for Windows is built: $prefix"
    echo "$prefix" >&3
    exit 0
fi

work=$cache/work-qt-$qt_version-mingw-$key
mkdir -p "$work"
start=$(date +%s)

source_dir=$(find "$work" -maxdepth 1 -type d -name "qt6-base-*" | head -n 1)
if [ -z "$source_dir" ] || [ ! -f "$source_dir/.kelvo-unpacked" ]; then
    list=/etc/apt/sources.list.d/kelvo-deb-src.sources
    if ! apt-get source --print-uris "qt6-base=$debian_version" >/dev/null 2>&1; then
        echo ">> adding Debian's source packages to apt ($list)"
        # apt refuses a second entry for the archive that names its key differently from the
        # first, so the entry follows the system's own: with the archive's keyring, or without.
        local_entry() {
            printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm bookworm-updates\n'
            printf 'Components: main\n%s' "$1"
        }
        local_entry "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
" | as_root tee "$list" >/dev/null
        if ! as_root apt-get update -qq 2>/dev/null; then
            local_entry "" | as_root tee "$list" >/dev/null
            as_root apt-get update -qq || {
                as_root rm -f "$list"
                echo "!! cannot add Debian's source packages to apt" >&2
                exit 1
            }
        fi
    fi
    echo ">> fetching Debian's qt6-base $debian_version source"
    rm -rf "${work:?}"/qt6-base*
    (cd "$work" && apt-get source -qq "qt6-base=$debian_version")
    source_dir=$(find "$work" -maxdepth 1 -type d -name "qt6-base-*" | head -n 1)
    # With OpenGL off, Qt 6.4.2 still turns dynamic OpenGL on for Windows and then fails to compile
    # the one function of the window plug-in that asks for it: the software-GL check is false.
    sed -i 's|^#if QT_CONFIG(dynamicgl)$|#if QT_CONFIG(dynamicgl) \&\& QT_CONFIG(opengl)|' \
        "$source_dir/src/plugins/platforms/windows/qwindowswindow.cpp"
    # The common style's private header uses QHash and has it only through the item views.
    sed -i 's|^#include "qstyleoption.h"$|&\n#include <QtCore/qhash.h>|' \
        "$source_dir/src/widgets/styles/qcommonstyle_p.h"
    # Without button groups the abstract button has the application's private header through
    # theirs only.
    sed -i 's|^#include "qapplication.h"$|&\n#include "private/qapplication_p.h"|' \
        "$source_dir/src/widgets/widgets/qabstractbutton.cpp"
    # The widgets draw in GDI's backing store, never through Direct3D 11: without a way to make
    # it, its renderer (and the hashing of its shader cache) is left out by the program's link.
    sed -i '/^    case D3D11:$/{n;s/^#ifdef Q_OS_WIN$/#if 0/}' "$source_dir/src/gui/rhi/qrhi.cpp"
    # Of the common style's pictures (the standard icons of dialogs, file views, dock widgets and
    # title bars, at up to 128 px) only those drawn without being asked for stay: the rich text's
    # missing image and Fusion's group box. The Mac style's pictures go.
    sed -i -e '/^set(qstyle_resource_files$/,/^)$/{/styles\/images\//{/file-16\.png\|fusion_groupbox\.png/!d}}' \
        -e '/^qt_internal_add_resource(Widgets "qstyle1"$/,/^)$/{s/^qt_internal_add_resource/if(APPLE)\n&/;s/^)$/)\nendif()/}' \
        "$source_dir/src/widgets/CMakeLists.txt"
    # The program and its tests run on Windows' own platform plug-in only: no minimal one.
    sed -i 's|^    add_subdirectory(minimal)$|    # add_subdirectory(minimal)|' \
        "$source_dir/src/plugins/platforms/CMakeLists.txt"
    # The frame buffer and device discovery helpers serve Linux's platforms alone, yet are built
    # for every target.
    sed -i 's/^add_subdirectory(\(devicediscovery\|fbconvenience\))$/# &/' \
        "$source_dir/src/platformsupport/CMakeLists.txt"
    # Each change must have found its line in this source.
    patched() {
        grep -q '^#if QT_CONFIG(dynamicgl) && QT_CONFIG(opengl)$' \
            "$source_dir/src/plugins/platforms/windows/qwindowswindow.cpp" &&
            grep -q '^#include <QtCore/qhash.h>$' "$source_dir/src/widgets/styles/qcommonstyle_p.h" &&
            grep -A1 -x '#include "qapplication.h"' "$source_dir/src/widgets/widgets/qabstractbutton.cpp" |
            grep -qx '#include "private/qapplication_p.h"' &&
            grep -A1 -x '    case D3D11:' "$source_dir/src/gui/rhi/qrhi.cpp" | grep -qx '#if 0' &&
            [ "$(grep -c 'styles/images/' "$source_dir/src/widgets/CMakeLists.txt")" -lt 40 ] &&
            grep -B1 -x 'qt_internal_add_resource(Widgets "qstyle1"' \
                "$source_dir/src/widgets/CMakeLists.txt" | grep -qx 'if(APPLE)' &&
            grep -qx '    # add_subdirectory(minimal)' "$source_dir/src/plugins/platforms/CMakeLists.txt" &&
            [ "$(grep -cx '# add_subdirectory(\(devicediscovery\|fbconvenience\))' \
                "$source_dir/src/platformsupport/CMakeLists.txt")" = 2 ]
    }
    patched || { echo "!! patching Qt's source failed: $source_dir" >&2; exit 1; }
    touch "$source_dir/.kelvo-unpacked"
fi

build=$work/build
echo ">> configuring Qt for Windows into $prefix"
cmake -S "$source_dir" -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    "${options[@]}" >"$work/configure.log" 2>&1 || {
    tail -n 60 "$work/configure.log" >&2
    echo "!! configuring Qt failed; the whole log: $work/configure.log" >&2
    exit 1
}
# A feature left out takes those that need it: what the window does must still be there.
for feature in lineedit label tooltip shortcut action menu contextmenu clipboard draganddrop \
    accessibility validator wheelevent im cursor imageformat_bmp imageformat_png style_fusion \
    animation effects regularexpression widgettextcontrol testlib; do
    grep -qx "QT_FEATURE_$feature:INTERNAL=ON" "$build/CMakeCache.txt" ||
        { echo "!! Qt for Windows would be built without $feature" >&2; exit 1; }
done
echo ">> building Qt for Windows (about half an hour on 2 cores)"
cmake --build "$build" --parallel "${KELVO_QT_JOBS:-$(nproc)}"
cmake --install "$build" >/dev/null
echo "$qt_version $debian_version built in $(($(date +%s) - start)) s" >"$stamp"
rm -rf "$build" "$source_dir"
echo ">> Qt $qt_version for Windows installed in $(($(date +%s) - start)) s: $prefix"
echo "$prefix" >&3
