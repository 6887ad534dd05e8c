#include "platform/windowsframeextents.h"

#include <windows.h>

#include <QWidget>

namespace kelvo {

WindowsFrameExtents::WindowsFrameExtents(QWidget* window) : FrameExtents(window) {}

QMargins WindowsFrameExtents::margins() const {
    const HWND handle = reinterpret_cast<HWND>(window()->winId());
    RECT outer{};
    RECT client{};
    POINT origin{0, 0};
    if (!GetWindowRect(handle, &outer) || !GetClientRect(handle, &client) ||
        !ClientToScreen(handle, &origin)) {
        return FrameExtents::margins();
    }
    return {origin.x - outer.left, origin.y - outer.top, outer.right - (origin.x + client.right),
            outer.bottom - (origin.y + client.bottom)};
}

}  // namespace kelvo
