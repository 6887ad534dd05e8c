#include "toolkit/windowsystem/wayland/waylandframefollower.h"

#include <qpa/qplatformnativeinterface.h>
#include <xdg-shell-client-protocol.h>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace kelvo {

WaylandFrameFollower::WaylandFrameFollower(QWidget* window) : FrameFollower(window) {
    QTimer::singleShot(0, this, [this] {
        known_ = true;
        emit changed();
    });
    QWindow* handle = window->windowHandle();
    if (!handle) {
        return;
    }
    connect(handle, &QWindow::windowStateChanged, this, [this, handle](Qt::WindowState) {
        if (handle->windowStates() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
            emit stretched();
        }
    });
}

// The undefined-behaviour checker would name the native interface's type, which Qt exports only
// to its private users: the program would then need Qt's exact version.
__attribute__((no_sanitize("vptr"))) void WaylandFrameFollower::takeBackStretch() {
    QWindow* handle = window()->windowHandle();
    const Qt::WindowStates stretched = Qt::WindowMaximized | Qt::WindowFullScreen;
    const Qt::WindowStates states = handle ? handle->windowStates() : Qt::WindowStates();
    if (!(states & stretched)) {
        return;
    }
    // Qt has just asked the compositor, and asks again only for what differs from the state
    // the compositor last configured: the request is taken back on the protocol itself, in the
    // same flush, so that no maximised configure ever comes.
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    auto* toplevel = native ? static_cast<xdg_toplevel*>(native->nativeResourceForWindow(
                                  QByteArrayLiteral("xdg_toplevel"), handle))
                            : nullptr;
    if (toplevel) {
        if (states & Qt::WindowMaximized) {
            xdg_toplevel_unset_maximized(toplevel);
        }
        if (states & Qt::WindowFullScreen) {
            xdg_toplevel_unset_fullscreen(toplevel);
        }
    }
    handle->setWindowStates(states & ~stretched);
}

}  // namespace kelvo
