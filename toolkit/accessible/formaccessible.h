#pragma once

#include <QAccessibleWidget>

class TForm;

namespace kelvo {

// What a screen reader sees of a form: a frame named by its title (Orca reads a window's title
// from its frame), whose hit test answers with the topmost control under the point, so that the
// wallpaper beneath the controls never hides them.
class FormAccessible : public QAccessibleWidget {
public:
    explicit FormAccessible(TForm* form);

    // Registers the interface with Qt once, before any form exists.
    static void install();

    QAccessibleInterface* childAt(int x, int y) const override;
};

}  // namespace kelvo
