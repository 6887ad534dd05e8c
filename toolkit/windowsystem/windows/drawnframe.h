#pragma once

#include <QMargins>

namespace kelvo {

class Win32Window;

// The rule for the frame Windows draws around a window, in Windows' order of events. DWM's
// extended frame bounds describe a window that has been shown; before that they equal the
// window's rectangle, invisible resize borders and all. So until the window is shown the frame
// is what Windows computes for the window's styles at its DPI, less the invisible border the
// system's metrics give at that DPI; once shown, DWM's bounds confirm it, or correct it once.
// Without composition (Windows' classic look, wine) nothing is invisible: the window's rectangle
// around its client area is the frame.
class DrawnFrame {
public:
    explicit DrawnFrame(const Win32Window& window);

    // Left, top, right and bottom widths around the client area, as last worked out.
    QMargins margins() const { return margins_; }
    // Whether the shown window's own numbers have said the frame.
    bool confirmed() const { return confirmed_; }
    // Reads the shown window's frame, once: true when it differs from what was stated. Nothing
    // is read before the show, and a failed read leaves the frame to be confirmed later.
    bool confirm();
    // The window went to another DPI: the frame is worked out anew for it, to be confirmed again.
    // True when it differs.
    bool rescale(int dpi);

private:
    QMargins predicted(int dpi) const;

    const Win32Window& window_;
    QMargins margins_;
    bool confirmed_ = false;
};

}  // namespace kelvo
