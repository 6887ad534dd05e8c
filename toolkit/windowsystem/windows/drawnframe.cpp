/*
 * Keeps the frame widths of one window, first as a prediction and later as a measurement. The
 * constructor and rescale() store what predicted() gives for a DPI; confirm() replaces that with
 * the shown window's own rectangles, then does nothing until the next rescale(). Both calls return
 * whether the stored margins changed, so a caller can announce just real differences.
 */
#include "toolkit/windowsystem/windows/drawnframe.h"

#include <algorithm>

#include "toolkit/windowsystem/windows/visibleframe.h"
#include "toolkit/windowsystem/windows/win32window.h"

namespace kelvo {

// predicted() reads window_, so window_ must stay declared before margins_.
DrawnFrame::DrawnFrame(const Win32Window& window)
    : window_(window), margins_(predicted(window.dpi())) {}

QMargins DrawnFrame::predicted(int dpi) const {
    if (!window_.composited()) {
        const std::optional<QRect> outer = window_.windowRect();
        const std::optional<QRect> client = window_.clientArea();
        // The live rectangles belong to the window's present DPI and cannot answer for another.
        if (outer && client && dpi == window_.dpi()) {
            return VisibleFrame(*outer, *client, std::nullopt).margins();
        }
        return window_.styleFrame(dpi).value_or(QMargins());
    }
    const std::optional<QMargins> styled = window_.styleFrame(dpi);
    if (!styled) {
        return {};
    }
    // Windows 10 and 11 keep the frame's width for resizing but draw only its outer line; the
    // caption's side has no invisible part.
    const Win32Window::Metrics m = window_.metrics(dpi);
    const int frame = window_.sizingBorder() ? m.sizeFrame : m.fixedFrame;
    // With sizeFrame 4, paddedBorder 4 and border 1, 7 are invisible: a styled side of 8 becomes
    // 1.
    const int invisible = std::max(0, frame + m.paddedBorder - m.border);
    const auto less = [invisible](int side) { return std::max(0, side - invisible); };
    return {less(styled->left()), styled->top(), less(styled->right()), less(styled->bottom())};
}

bool DrawnFrame::confirm() {
    if (confirmed_ || !window_.shown()) {
        return false;
    }
    const std::optional<QRect> outer = window_.windowRect();
    const std::optional<QRect> client = window_.clientArea();
    if (!outer || !client) {
        return false;
    }
    QMargins now;
    if (window_.composited()) {
        const std::optional<QRect> drawn = window_.extendedFrameBounds();
        if (!drawn) {
            return false;
        }
        now = VisibleFrame(*outer, *client, drawn).margins();
    } else {
        now = VisibleFrame(*outer, *client, std::nullopt).margins();
    }
    // Set after every read has succeeded, so an early return leaves the next call free to try
    // again.
    confirmed_ = true;
    const bool changed = now != margins_;
    margins_ = now;
    return changed;
}

bool DrawnFrame::rescale(int dpi) {
    confirmed_ = false;
    const QMargins now = predicted(dpi);
    const bool changed = now != margins_;
    margins_ = now;
    return changed;
}

}  // namespace kelvo
