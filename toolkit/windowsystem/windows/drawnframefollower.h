#pragma once

#include <QTimer>
#include <memory>

#include "toolkit/windowsystem/framefollower.h"
#include "toolkit/windowsystem/windows/drawnframe.h"
#include "toolkit/windowsystem/windows/win32window.h"

namespace kelvo {

// The frame Windows draws around a window (DrawnFrame), followed in Windows' order: known from
// the moment the window exists, as Windows computes it for the window's styles, and confirmed
// from the desktop window manager once the window has been shown (its first exposure, or its
// activation, whichever comes first), a frame that differs then being stated once more. A read
// that fails is tried again a little later. A change of DPI works the frame out anew, and
// confirms it once Qt has moved the window to its new size.
class DrawnFrameFollower : public FrameFollower {
    Q_OBJECT

public:
    // How long a failed read of the shown window's frame waits to be tried again, and how often.
    static constexpr int kRetryMs = 50;
    static constexpr int kRetries = 20;

    DrawnFrameFollower(QWidget* window, std::unique_ptr<Win32Window> calls);

    QMargins margins() const override { return frame_.margins(); }
    // The window is now at this DPI.
    void rescale(int dpi);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void confirm();

    std::unique_ptr<Win32Window> calls_;
    DrawnFrame frame_;
    QTimer retry_;
    int retriesLeft_ = kRetries;
};

}  // namespace kelvo
