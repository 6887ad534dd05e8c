/*
 * Answers from Qt's own geometry of the window: margins are the gaps between its outer and client
 * rectangles.
 */
#include "toolkit/windowsystem/framefollower.h"

#include <QWidget>

namespace kelvo {

FrameFollower::FrameFollower(QWidget* window) : QObject(window), window_(window) {}

QMargins FrameFollower::margins() const {
    const QRect outer = window_->frameGeometry();
    const QRect inner = window_->geometry();
    // QRect's right and bottom fall one pixel short of the edge in both rectangles, so the
    // differences stay exact.
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

QRect FrameFollower::reported() const {
    return window_->geometry();
}

void FrameFollower::place(const QRect& client) {
    window_->setGeometry(client);
}

void FrameFollower::takeBackStretch() {
    window_->setWindowState(window_->windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
}

}  // namespace kelvo
