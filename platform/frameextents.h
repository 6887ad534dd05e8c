#pragma once

#include <QMargins>
#include <QWidget>

namespace kelvo {

// The frame a window manager will put around a window that is not yet shown. On X11 a manager
// that follows the EWMH tells it when asked (_NET_REQUEST_FRAME_EXTENTS); elsewhere, with no
// manager, or with one that does not answer in time, there is no frame to allow for.
class FrameExtents {
public:
    // Asks for window's frame and waits for the answer, 250 ms at most (metacity on a busy machine
    // takes a hundred or more; openbox a millisecond or two).
    static QMargins ask(WId window);
    static constexpr int kWaitMs = 250;
};

}  // namespace kelvo
