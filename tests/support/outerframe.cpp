/*
 * Gives a window's outer rectangle as a QRect, whichever system call supplied it.
 */
#include "tests/support/outerframe.h"

#include <QWidget>

#ifdef _WIN32
#include <dwmapi.h>
#include <windows.h>
#endif

namespace kelvo::test {

QRect outerFrame(const QWidget& window) {
#ifdef _WIN32
    const HWND handle = reinterpret_cast<HWND>(window.winId());
    RECT r{};
    if (FAILED(DwmGetWindowAttribute(handle, DWMWA_EXTENDED_FRAME_BOUNDS, &r, sizeof r)) &&
        !GetWindowRect(handle, &r)) {
        return {};
    }
    // RECT's right and bottom lie one past the edge, QRect's corners inside it: left 10, right 110
    // becomes 10 to 109, width 100.
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
#else
    return window.frameGeometry();
#endif
}

}  // namespace kelvo::test
