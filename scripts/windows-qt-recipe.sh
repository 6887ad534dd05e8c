# shellcheck shell=bash
# Sourced by scripts/windows-qt.sh: what shapes the build of Qt for Windows, and nothing else, so
# that the cache key (this file, the toolchain file and the packages' versions) changes with the
# build and with nothing else. qt_options: the configure options; patch_qt_source FOLDER: the
# changes to Debian's source, each checked to have found its line; check_qt_features BUILD: what
# the window needs is still configured in.
# shellcheck disable=SC2034  # qt_version and qt_options are the sourcing script's
qt_version=6.4.2

# Modules and features the program does not use are left out; tablet events too, since Debian's
# source drops the wintab files. Windows draws the text (GDI), so no FreeType; HarfBuzz stays, as
# without it Qt sets text without the font's kerning (the captions a pixel or two wider at 192 dpi,
# where the widest has little room to spare). What the window uses stays: the line edit with its
# context menu, undo and clipboard, labels, tooltips, shortcuts, the Fusion style, accessibility,
# BMP and PNG pictures.
qt_options=(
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
    qt_options+=("-DFEATURE_$feature=OFF")
done

patch_qt_source() {
    # With OpenGL off, Qt 6.4.2 still turns dynamic OpenGL on for Windows and then fails to compile
    # the one function of the window plug-in that asks for it: the software-GL check is false.
    sed -i 's|^#if QT_CONFIG(dynamicgl)$|#if QT_CONFIG(dynamicgl) \&\& QT_CONFIG(opengl)|' \
        "$1/src/plugins/platforms/windows/qwindowswindow.cpp"
    # The common style's private header uses QHash and has it only through the item views.
    sed -i 's|^#include "qstyleoption.h"$|&\n#include <QtCore/qhash.h>|' \
        "$1/src/widgets/styles/qcommonstyle_p.h"
    # Without button groups the abstract button has the application's private header through
    # theirs only.
    sed -i 's|^#include "qapplication.h"$|&\n#include "private/qapplication_p.h"|' \
        "$1/src/widgets/widgets/qabstractbutton.cpp"
    # The widgets draw in GDI's backing store, never through Direct3D 11: without a way to make
    # it, its renderer (and the hashing of its shader cache) is left out by the program's link.
    sed -i '/^    case D3D11:$/{n;s/^#ifdef Q_OS_WIN$/#if 0/}' "$1/src/gui/rhi/qrhi.cpp"
    # Of the common style's pictures (the standard icons of dialogs, file views, dock widgets and
    # title bars, at up to 128 px) only those drawn without being asked for stay: the rich text's
    # missing image and Fusion's group box. The Mac style's pictures go.
    sed -i -e '/^set(qstyle_resource_files$/,/^)$/{/styles\/images\//{/file-16\.png\|fusion_groupbox\.png/!d}}' \
        -e '/^qt_internal_add_resource(Widgets "qstyle1"$/,/^)$/{s/^qt_internal_add_resource/if(APPLE)\n&/;s/^)$/)\nendif()/}' \
        "$1/src/widgets/CMakeLists.txt"
    # The program and its tests run on Windows' own platform plug-in only: no minimal one.
    sed -i 's|^    add_subdirectory(minimal)$|    # add_subdirectory(minimal)|' \
        "$1/src/plugins/platforms/CMakeLists.txt"
    # The frame buffer and device discovery helpers serve Linux's platforms alone, yet are built
    # for every target.
    sed -i 's/^add_subdirectory(\(devicediscovery\|fbconvenience\))$/# &/' \
        "$1/src/platformsupport/CMakeLists.txt"
    # Each change must have found its line in this source.
    patched() {
        grep -q '^#if QT_CONFIG(dynamicgl) && QT_CONFIG(opengl)$' \
            "$1/src/plugins/platforms/windows/qwindowswindow.cpp" &&
            grep -q '^#include <QtCore/qhash.h>$' "$1/src/widgets/styles/qcommonstyle_p.h" &&
            grep -A1 -x '#include "qapplication.h"' "$1/src/widgets/widgets/qabstractbutton.cpp" |
            grep -qx '#include "private/qapplication_p.h"' &&
            grep -A1 -x '    case D3D11:' "$1/src/gui/rhi/qrhi.cpp" | grep -qx '#if 0' &&
            [ "$(grep -c 'styles/images/' "$1/src/widgets/CMakeLists.txt")" -lt 40 ] &&
            grep -B1 -x 'qt_internal_add_resource(Widgets "qstyle1"' \
                "$1/src/widgets/CMakeLists.txt" | grep -qx 'if(APPLE)' &&
            grep -qx '    # add_subdirectory(minimal)' "$1/src/plugins/platforms/CMakeLists.txt" &&
            [ "$(grep -cx '# add_subdirectory(\(devicediscovery\|fbconvenience\))' \
                "$1/src/platformsupport/CMakeLists.txt")" = 2 ]
    }
    patched "$1" || die "patching Qt's source failed: $1"
}

# A feature left out takes those that need it: what the window does must still be there.
check_qt_features() {
    local feature
    for feature in lineedit label tooltip shortcut action menu contextmenu clipboard draganddrop \
        accessibility validator wheelevent im cursor imageformat_bmp imageformat_png style_fusion \
        animation effects regularexpression widgettextcontrol testlib; do
        grep -qx "QT_FEATURE_$feature:INTERNAL=ON" "$1/CMakeCache.txt" ||
            die "Qt for Windows would be built without $feature"
    done
}
