/*
 * Chooses the outer rectangle and measures the client area's distance from each of its sides.
 */
#include "toolkit/windowsystem/windows/visibleframe.h"

namespace kelvo {

namespace {

QMargins around(const QRect& outer, const QRect& inner) {
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

}  // namespace

// Drawn bounds reaching outside the window's rectangle are passed over too.
VisibleFrame::VisibleFrame(const QRect& window, const QRect& client,
                           const std::optional<QRect>& drawn)
    : margins_(drawn && drawn->contains(client) && window.contains(*drawn)
                   ? around(*drawn, client)
                   : around(window, client)) {}

}  // namespace kelvo
