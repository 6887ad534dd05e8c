/*
 * Empties Qt's library paths at construction and puts the saved list back on request, except under
 * xcb.
 */
#include "toolkit/windowsystem/pluginfolders.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace kelvo {

// Saved before the body empties the list.
PluginFolders::PluginFolders() : folders_(QCoreApplication::libraryPaths()) {
    QCoreApplication::setLibraryPaths({});
}

void PluginFolders::restoreForFirstWindow() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        QCoreApplication::setLibraryPaths(folders_);
    }
}

}  // namespace kelvo
