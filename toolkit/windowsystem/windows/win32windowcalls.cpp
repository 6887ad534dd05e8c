/*
 * Answers DrawnFrame's questions with a fresh Win32 call each time, on the widget's native handle;
 * no result is kept, so an answer follows the window's present state. Failed rectangle reads come
 * back as nullopt, while composited() and dpi() fall back to a usable value.
 */
#include "toolkit/windowsystem/windows/win32windowcalls.h"

#include <dwmapi.h>
#include <windows.h>

#include <QWidget>

namespace kelvo {

namespace {

// The DPI at which Windows' metrics are not scaled.
constexpr int kUnscaledDpi = 96;

// RECT's right and bottom lie one past the last pixel, QRect's corners are inclusive: 0, 0, 100,
// 50 ends at 99, 49 and stays 100 wide.
QRect fromRect(const RECT& r) {
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

// winId() creates the native window if the widget has none yet.
HWND handleOf(const QWidget* window) {
    return reinterpret_cast<HWND>(window->winId());
}

}  // namespace

std::optional<QRect> Win32WindowCalls::windowRect() const {
    RECT r{};
    if (!GetWindowRect(handleOf(window_), &r)) {
        return std::nullopt;
    }
    return fromRect(r);
}

std::optional<QRect> Win32WindowCalls::clientArea() const {
    const HWND handle = handleOf(window_);
    RECT client{};
    POINT origin{0, 0};
    if (!GetClientRect(handle, &client) || !ClientToScreen(handle, &origin)) {
        return std::nullopt;
    }
    // The client rectangle starts at 0, 0, so its right and bottom are the size.
    return QRect(QPoint(origin.x, origin.y), QSize(client.right, client.bottom));
}

std::optional<QRect> Win32WindowCalls::extendedFrameBounds() const {
    RECT bounds{};
    if (FAILED(DwmGetWindowAttribute(handleOf(window_), DWMWA_EXTENDED_FRAME_BOUNDS, &bounds,
                                     sizeof bounds))) {
        return std::nullopt;
    }
    return fromRect(bounds);
}

bool Win32WindowCalls::composited() const {
    BOOL enabled = FALSE;
    // A failed call counts as no composition, which makes DrawnFrame measure from the window's
    // rectangle.
    return SUCCEEDED(DwmIsCompositionEnabled(&enabled)) && enabled;
}

bool Win32WindowCalls::shown() const {
    return IsWindowVisible(handleOf(window_));
}

int Win32WindowCalls::dpi() const {
    const UINT dpi = GetDpiForWindow(handleOf(window_));
    return dpi ? static_cast<int>(dpi) : kUnscaledDpi;
}

Win32Window::Metrics Win32WindowCalls::metrics(int dpi) const {
    const auto metric = [dpi](int index) {
        return GetSystemMetricsForDpi(index, static_cast<UINT>(dpi));
    };
    return {metric(SM_CXSIZEFRAME), metric(SM_CXFIXEDFRAME), metric(SM_CXPADDEDBORDER),
            metric(SM_CXBORDER)};
}

std::optional<QMargins> Win32WindowCalls::styleFrame(int dpi) const {
    const HWND handle = handleOf(window_);
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(handle, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(handle, GWL_EXSTYLE));
    RECT r{0, 0, 0, 0};
    // An empty rectangle grows outwards by the frame: -8, -31, 8, 8 gives margins 8, 31, 8, 8.
    // FALSE means no menu bar is allowed for.
    if (!AdjustWindowRectExForDpi(&r, style, FALSE, exStyle, static_cast<UINT>(dpi))) {
        return std::nullopt;
    }
    return QMargins(-r.left, -r.top, r.right, r.bottom);
}

bool Win32WindowCalls::sizingBorder() const {
    return (GetWindowLongPtrW(handleOf(window_), GWL_STYLE) & WS_THICKFRAME) != 0;
}

}  // namespace kelvo
