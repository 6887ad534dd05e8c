#pragma once

#include <QRect>

class QWidget;

namespace kelvo::test {

// The window's outer rectangle as the operator sees it, frame and caption included. On Windows it
// is the system's own (the bounds the desktop window manager draws in, or the window's rectangle
// where it gives none, as under wine): Qt's frame geometry there leaves out the side and bottom
// borders it takes for Windows 10's invisible ones, which wine draws. Elsewhere it is Qt's.
QRect outerFrame(const QWidget& window);

}  // namespace kelvo::test
