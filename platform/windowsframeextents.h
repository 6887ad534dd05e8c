#pragma once

#include "platform/frameextents.h"

namespace kelvo {

// The frame Windows gives a window: the window's rectangle around its client area, as the
// system reports it for the window's style, known from the moment the window exists. On Windows
// 10 and 11 it includes the invisible resize borders, which Qt's own frame leaves out; the
// window's Width counts them, as every Windows program's does.
class WindowsFrameExtents : public FrameExtents {
    Q_OBJECT

public:
    explicit WindowsFrameExtents(QWidget* window);

    QMargins margins() const override;
};

}  // namespace kelvo
