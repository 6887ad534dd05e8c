#pragma once

#include <QAbstractNativeEventFilter>

#include "platform/windowsystem/windows/drawnframeextents.h"

namespace kelvo {

// The frame Windows draws around a window (DrawnFrameExtents), with Windows' own calls, and told
// of the window's changes of DPI (WM_DPICHANGED) as Windows sends them.
class WindowsFrameExtents : public DrawnFrameExtents, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    explicit WindowsFrameExtents(QWidget* window);
    ~WindowsFrameExtents() override;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;
};

}  // namespace kelvo
