#include "platform/windowsystem/frameextents.h"

#include <QWidget>

namespace kelvo {

FrameExtents::FrameExtents(QWidget* window) : QObject(window), window_(window) {}

QMargins FrameExtents::margins() const {
    const QRect outer = window_->frameGeometry();
    const QRect inner = window_->geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

QRect FrameExtents::reported() const {
    return window_->geometry();
}

void FrameExtents::place(const QRect& client) {
    window_->setGeometry(client);
}

void FrameExtents::takeBackStretch() {
    window_->setWindowState(window_->windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
}

}  // namespace kelvo
