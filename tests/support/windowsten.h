#pragma once

#include <QWidget>
#include <functional>

#include "toolkit/windowsystem/windows/win32window.h"

namespace kelvo::test {

// Windows 10 and 11 as the frame follower meets them, for one sizable captioned window: the
// frame AdjustWindowRectExForDpi gives at the window's DPI, and DWM's extended frame bounds in
// Windows' order: before the window is shown they equal the window's rectangle (and fail as
// many times as asked first); once shown they leave out the invisible resize border.
class WindowsTen : public kelvo::Win32Window {
public:
    // One scaling: the system's metrics at its DPI and the caption's height (SM_CYCAPTION).
    struct Scale {
        int dpi;
        Metrics metrics;
        int caption;
        int invisible;  // DWM's bounds inside the window's rectangle left, right and below
    };
    // At 96, 120, 144 and 168 dpi, from Microsoft's documentation of the metrics: NONCLIENTMETRICS
    // gives the sizing border's width (iBorderWidth) as 1 px and the padded border
    // (iPaddedBorderWidth) as 4 px by default; GetSystemMetrics says SM_CXSIZEFRAME is the sizing
    // border around a sizable window (that 1 px beside SM_CXFIXEDFRAME's 3 px of a captioned
    // window's frame) and SM_CXPADDEDBORDER the padding; SM_CXBORDER is the 1 px line, and
    // SM_CYCAPTION 23 px. GetSystemMetricsForDpi scales them in proportion to the DPI, rounded to
    // the nearest (MulDiv), all but the line. Of the frame's sizing border and padding Windows 10
    // and 11 draw only that line; the rest is invisible.
    static Scale at(int dpi);

    // The client area where the window is, and whether it has been shown (IsWindowVisible).
    WindowsTen(int dpi, std::function<QRect()> client, std::function<bool()> shown);
    // Following a widget: its geometry, and its native window made visible.
    WindowsTen(int dpi, const QWidget* window);

    // What DWM leaves out of the window's rectangle left, right and below once it is shown.
    int invisible;
    // Whether the desktop window manager composes (it always does on Windows 8 and later).
    bool composition = true;
    // How many of DWM's first reads fail.
    mutable int dwmFailures = 0;
    // How many times DWM was read before the window was shown, and how many times it told the
    // bounds of the shown window.
    mutable int readsBeforeShown = 0;
    mutable int readsShown = 0;
    // Moves the window to a monitor of another DPI, as Windows does before WM_DPICHANGED.
    void setDpi(int dpi) {
        dpi_ = dpi;
        invisible = at(dpi).invisible;
    }

    std::optional<QRect> windowRect() const override;
    std::optional<QRect> clientArea() const override { return client_(); }
    std::optional<QRect> extendedFrameBounds() const override;
    bool composited() const override { return composition; }
    bool shown() const override { return shown_(); }
    int dpi() const override { return dpi_; }
    Metrics metrics(int dpi) const override { return at(dpi).metrics; }
    std::optional<QMargins> styleFrame(int dpi) const override;
    bool sizingBorder() const override { return true; }

private:
    int dpi_;
    std::function<QRect()> client_;
    std::function<bool()> shown_;
};

}  // namespace kelvo::test
