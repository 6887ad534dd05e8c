#pragma once

#include <QStringList>

namespace kelvo {

// Qt's plug-in folders, hidden while the window's built-in pictures are read. They are of formats
// Qt reads itself, yet to read one Qt would first load every image-format plug-in (and libjpeg)
// to ask whether it can; with no plug-in folders it goes straight to its own readers.
class PluginFolders {
public:
    // Hides the folders; the platform and input plug-ins are loaded by now.
    PluginFolders();
    PluginFolders(const PluginFolders&) = delete;
    PluginFolders& operator=(const PluginFolders&) = delete;

    // Gives the folders back where the platform plug-in still loads parts of itself at the first
    // window: Wayland's its shell integration (without it no window appears) and its decorations.
    // On X11 they stay hidden.
    void restoreForFirstWindow();

private:
    QStringList folders_;
};

}  // namespace kelvo
