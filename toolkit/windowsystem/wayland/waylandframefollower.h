#pragma once

#include "toolkit/windowsystem/framefollower.h"

namespace kelvo {

// The frame of a window on a Wayland compositor, which Qt draws itself: known once the window
// has its decoration, just after the first showing.
// A maximise asked by Qt's own frame would be configured and acknowledged before the window
// could refuse it, so it is reported as it is asked, and taken back on the protocol itself
// (weston ends a client whose window keeps its own size while maximised).
class WaylandFrameFollower : public FrameFollower {
    Q_OBJECT

public:
    explicit WaylandFrameFollower(QWidget* window);

    bool known() const override { return known_; }
    void takeBackStretch() override;

private:
    bool known_ = false;
};

}  // namespace kelvo
