#pragma once

#include <cstdint>

#include <QAbstractNativeEventFilter>
#include <QTimer>

#include "platform/frameextents.h"

struct xcb_connection_t;

namespace kelvo {

// The frame an X11 window manager publishes for a window (_NET_FRAME_EXTENTS), and nothing else:
// the windows a manager wraps a client in may be larger than what it draws (an invisible shadow
// or resize margin), so their size is never taken for frame, and a manager that publishes none
// draws none to allow for. A manager that can say before mapping is asked
// (_NET_REQUEST_FRAME_EXTENTS); its answer, or the extents it publishes once it has framed the
// window, arrive as property changes and are read as they come, never waited for.
class X11FrameExtents : public FrameExtents, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    explicit X11FrameExtents(QWidget* window);
    ~X11FrameExtents() override;

    QMargins margins() const override { return margins_; }
    bool known() const override { return known_; }
    bool waitedOut() const override { return waitedOut_; }
    QRect reported() const override { return reported_; }
    void insist(const QRect& client) override;
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    // How long a manager that says it publishes frames may take to publish this window's before
    // it counts as drawing none, from the first showing (kwin publishes about 10 ms after it maps
    // the frame, but a slow machine, or a sanitizer build, may take most of a second to map).
    static constexpr int kWaitMs = 2000;

private:
    void readExtents();
    void settle(const QMargins& frame, bool waitedOut = false);

    xcb_connection_t* connection_ = nullptr;
    uint32_t window_ = 0;
    uint32_t extentsAtom_ = 0;
    QMargins margins_;
    QRect reported_;
    bool known_ = false;
    bool waitedOut_ = false;
    QTimer wait_;
};

}  // namespace kelvo
