#include "platform/windowsystem/frameextents.h"

#include <QGuiApplication>
#include <QWidget>

#ifdef KELVO_WAYLAND
#include "platform/windowsystem/wayland/waylandframeextents.h"
#endif
#ifdef KELVO_X11
#include "platform/windowsystem/x11/x11frameextents.h"
#endif
#ifdef KELVO_WIN32
#include "platform/windowsystem/windows/windowsframeextents.h"
#endif

namespace kelvo {

FrameExtents::FrameExtents(QWidget* window) : QObject(window), window_(window) {}

FrameExtents* FrameExtents::follow(QWidget* window) {
#ifdef KELVO_X11
    // Only on X11 itself: other platforms may also speak to an X server, for their own ends.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        return new X11FrameExtents(window);
    }
#endif
#ifdef KELVO_WAYLAND
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        return new WaylandFrameExtents(window);
    }
#endif
#ifdef KELVO_WIN32
    if (QGuiApplication::platformName() == QLatin1String("windows")) {
        return new WindowsFrameExtents(window);
    }
#endif
    return new FrameExtents(window);
}

QMargins FrameExtents::margins() const {
    const QRect outer = window_->frameGeometry();
    const QRect inner = window_->geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

QRect FrameExtents::reported() const {
    return window_->geometry();
}

void FrameExtents::insist(const QRect& client) {
    window_->setGeometry(client);
}

void FrameExtents::takeBackStretch() {
    window_->setWindowState(window_->windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
}

}  // namespace kelvo
