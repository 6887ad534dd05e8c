#pragma once

#include <QAbstractNativeEventFilter>

#include "toolkit/windowsystem/windows/drawnframefollower.h"

namespace kelvo {

// The frame Windows draws around a window (DrawnFrameFollower), with Windows' own calls, and told
// of the window's changes of DPI (WM_DPICHANGED) as Windows sends them.
class WindowsFrameFollower : public DrawnFrameFollower, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    explicit WindowsFrameFollower(QWidget* window);
    ~WindowsFrameFollower() override;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;
};

}  // namespace kelvo
