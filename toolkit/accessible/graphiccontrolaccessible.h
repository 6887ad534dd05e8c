#pragma once

#include <QAccessibleWidget>

class TGraphicControl;

namespace kelvo {

// What a screen reader sees of a windowless drawing: a picture, and one with no name (the
// wallpaper beneath the controls) is decoration, neither showing nor visible to it, so that
// finding the object under the mouse passes through it to the controls above.
class GraphicControlAccessible : public QAccessibleWidget {
public:
    explicit GraphicControlAccessible(TGraphicControl* control);

    // Registers the interface with Qt once, before any control exists.
    static void install();

    QAccessible::State state() const override;
};

}  // namespace kelvo
