#include "toolkit/windowsystem/windows/drawnframefollower.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace kelvo {

DrawnFrameFollower::DrawnFrameFollower(QWidget* window, std::unique_ptr<Win32Window> calls)
    : FrameFollower(window), calls_(std::move(calls)), frame_(*calls_) {
    retry_.setSingleShot(true);
    retry_.setInterval(kRetryMs);
    connect(&retry_, &QTimer::timeout, this, &DrawnFrameFollower::confirm);
    window->installEventFilter(this);
    if (QWindow* handle = window->windowHandle()) {
        handle->installEventFilter(this);
    }
}

void DrawnFrameFollower::rescale(int dpi) {
    retriesLeft_ = kRetries;
    if (frame_.rescale(dpi)) {
        emit changed();
    }
    // Qt moves the window to its new size after the message that tells the DPI.
    retry_.start(0);
}

bool DrawnFrameFollower::eventFilter(QObject* watched, QEvent* event) {
    // The window's exposure is seen before it paints, its activation before its own handler:
    // the frame is confirmed ahead of either.
    const bool exposed = event->type() == QEvent::Expose && watched == window()->windowHandle() &&
                         window()->windowHandle()->isExposed();
    if ((exposed || (event->type() == QEvent::WindowActivate && watched == window())) &&
        !frame_.confirmed()) {
        confirm();
    }
    return false;
}

void DrawnFrameFollower::confirm() {
    if (frame_.confirmed()) {
        return;
    }
    if (frame_.confirm()) {
        emit changed();
    }
    if (!frame_.confirmed() && calls_->shown() && retriesLeft_ > 0) {
        --retriesLeft_;
        retry_.start(kRetryMs);
    }
}

}  // namespace kelvo
