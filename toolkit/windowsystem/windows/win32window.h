#pragma once

#include <QMargins>
#include <QRect>
#include <optional>

namespace kelvo {

// What the frame follower asks Windows of one top-level window, and no more: the few calls it
// makes, behind a seam so that the rule deciding the frame builds and is tested anywhere.
// Rectangles are in the screen's pixels; a call that fails gives nothing.
class Win32Window {
public:
    // The metrics a window's frame is made of, at one DPI (GetSystemMetricsForDpi).
    struct Metrics {
        int sizeFrame = 0;     // SM_CXSIZEFRAME: a sizing border
        int fixedFrame = 0;    // SM_CXFIXEDFRAME: the border of a captioned window not sizable
        int paddedBorder = 0;  // SM_CXPADDEDBORDER: the padding around a captioned window
        int border = 0;        // SM_CXBORDER: the line the desktop window manager draws
    };

    virtual ~Win32Window() = default;

    // GetWindowRect: the window with its whole frame, invisible borders included.
    virtual std::optional<QRect> windowRect() const = 0;
    // GetClientRect placed by ClientToScreen: the client area.
    virtual std::optional<QRect> clientArea() const = 0;
    // DwmGetWindowAttribute(DWMWA_EXTENDED_FRAME_BOUNDS): where the frame is drawn.
    virtual std::optional<QRect> extendedFrameBounds() const = 0;
    // DwmIsCompositionEnabled: whether the desktop window manager draws the frames.
    virtual bool composited() const = 0;
    // IsWindowVisible: whether the window has been shown.
    virtual bool shown() const = 0;
    // GetDpiForWindow.
    virtual int dpi() const = 0;
    virtual Metrics metrics(int dpi) const = 0;
    // AdjustWindowRectExForDpi for the window's styles: the frame Windows gives them at that DPI.
    virtual std::optional<QMargins> styleFrame(int dpi) const = 0;
    // Whether the window's styles hold a sizing border (WS_THICKFRAME).
    virtual bool sizingBorder() const = 0;
};

}  // namespace kelvo
