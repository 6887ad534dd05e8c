#pragma once

#include "platform/frameextents.h"

class QWindow;

namespace kelvo {

// The frame of a window on a Wayland compositor, which Qt draws itself. Two things differ from
// a window manager's frame: the compositor activates a window only once it has drawn, and a
// maximise asked by Qt's own frame would be configured and acknowledged before the window could
// refuse it, so a window of fixed size takes the request back at once (weston ends a client
// whose window keeps its own size while maximised).
class WaylandFrameExtents : public FrameExtents {
    Q_OBJECT

public:
    explicit WaylandFrameExtents(QWidget* window);

    bool activatesOnlyDrawn() const override { return true; }

private:
    void takeBackStretch(QWindow* handle);
};

}  // namespace kelvo
