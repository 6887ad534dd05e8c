/*
 * Works out a window's frame margins from its outer, client and drawn rectangles, first at
 * construction and once more at the first activation, announcing a change only if the two differ.
 */
#include "platform/windowsystem/windows/windowsframeextents.h"

#include <dwmapi.h>
#include <windows.h>

#include <QEvent>
#include <QWidget>
#include <optional>

#include "platform/windowsystem/windows/visibleframe.h"

namespace kelvo {

namespace {

QRect fromRect(const RECT& r) {
    // RECT's right and bottom lie just outside, QRect's corner inside: left 0, right 100 becomes 0
    // to 99, width 100.
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

}  // namespace

WindowsFrameExtents::WindowsFrameExtents(QWidget* window) : FrameExtents(window) {
    stated_ = margins();
    window->installEventFilter(this);
}

QMargins WindowsFrameExtents::margins() const {
    const HWND handle = reinterpret_cast<HWND>(window()->winId());
    RECT outer{};
    RECT client{};
    POINT origin{0, 0};
    if (!GetWindowRect(handle, &outer) || !GetClientRect(handle, &client) ||
        !ClientToScreen(handle, &origin)) {
        return FrameExtents::margins();
    }
    std::optional<QRect> drawn;
    RECT bounds{};
    if (SUCCEEDED(
            DwmGetWindowAttribute(handle, DWMWA_EXTENDED_FRAME_BOUNDS, &bounds, sizeof bounds))) {
        drawn = fromRect(bounds);
    }
    // The client rectangle starts at 0,0, so its right and bottom are its size; the converted
    // origin puts it in screen coordinates like the outer one.
    const QRect area(QPoint(origin.x, origin.y), QSize(client.right, client.bottom));
    return VisibleFrame(fromRect(outer), area, drawn).margins();
}

bool WindowsFrameExtents::eventFilter(QObject* watched, QEvent* event) {
    // Seen before the window's own handler, so that its first activation locks by this frame.
    if (watched == window() && event->type() == QEvent::WindowActivate) {
        // One reading is enough: later activations no longer come here.
        window()->removeEventFilter(this);
        if (const QMargins now = margins(); now != stated_) {
            stated_ = now;
            emit changed();
        }
    }
    return false;
}

}  // namespace kelvo
