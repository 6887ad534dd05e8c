#pragma once

class QWidget;

namespace kelvo {

class FrameFollower;

// Which window system's follower a window's frame gets: the one for the platform Qt runs on, or
// the portable one that takes the frame Qt reports.
class FrameFollowerFactory {
public:
    // Starts following window's frame: a top-level window whose native window exists and that
    // is about to be shown for the first time. The follower belongs to the window.
    static FrameFollower* follow(QWidget* window);
};

}  // namespace kelvo
