#pragma once

#include <QMargins>

#include "platform/windowsystem/frameextents.h"

namespace kelvo {

// The frame Windows draws around a window (VisibleFrame): the window's rectangle around its client
// area, less the invisible resize borders of Windows 10 and 11 where the desktop window manager
// tells where it draws. Known from the moment the window exists; the drawn bounds are read again
// at the first activation, when the manager has drawn the window, and a frame that differs then
// is stated again.
class WindowsFrameExtents : public FrameExtents {
    Q_OBJECT

public:
    explicit WindowsFrameExtents(QWidget* window);

    QMargins margins() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMargins stated_;
};

}  // namespace kelvo
