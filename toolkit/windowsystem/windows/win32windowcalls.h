#pragma once

#include "toolkit/windowsystem/windows/win32window.h"

class QWidget;

namespace kelvo {

// Win32Window on Windows itself: the calls made of the widget's native window.
class Win32WindowCalls : public Win32Window {
public:
    explicit Win32WindowCalls(QWidget* window) : window_(window) {}

    std::optional<QRect> windowRect() const override;
    std::optional<QRect> clientArea() const override;
    std::optional<QRect> extendedFrameBounds() const override;
    bool composited() const override;
    bool shown() const override;
    int dpi() const override;
    Metrics metrics(int dpi) const override;
    std::optional<QMargins> styleFrame(int dpi) const override;
    bool sizingBorder() const override;

private:
    QWidget* window_;
};

}  // namespace kelvo
