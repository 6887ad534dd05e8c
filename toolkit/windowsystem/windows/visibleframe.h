#pragma once

#include <QMargins>
#include <QRect>
#include <optional>

namespace kelvo {

// The frame Windows draws around a window, from what the system reports of it: the window's
// rectangle, the client area's place on the screen, and the bounds the desktop window manager
// draws the frame in (DWMWA_EXTENDED_FRAME_BOUNDS) where it gives them. On Windows 10 and 11 the
// window's rectangle also holds the invisible resize borders (about 7 px at 100 %, more when
// scaled), which no operator sees; the drawn bounds leave them out. Without drawn bounds, or with
// bounds that do not hold the client area, the window's rectangle is the frame (Windows 7's
// classic look, wine).
class VisibleFrame {
public:
    VisibleFrame(const QRect& window, const QRect& client, const std::optional<QRect>& drawn);

    // Left, top, right and bottom widths around the client area.
    QMargins margins() const { return margins_; }

private:
    QMargins margins_;
};

}  // namespace kelvo
