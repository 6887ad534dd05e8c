#pragma once

#include <optional>

#include <QMargins>
#include <QObject>
#include <QRect>

class QWidget;

namespace kelvo {

// The frame a window manager draws around one top-level window, followed as the manager states
// it: what the window system says, fed to the window's Placement. This portable part takes the
// frame Qt reports; on X11 a subclass reads what the manager publishes, and knows when that is
// still to come; on Wayland one takes a maximise back on the protocol itself; on Windows one
// reads the frame the system draws.
class FrameFollower : public QObject {
    Q_OBJECT

public:
    // The frame as last stated: left, top, right and bottom widths around the client area.
    virtual QMargins margins() const;
    // Whether the frame is known: stated by the manager, or certain never to be.
    virtual bool known() const { return true; }
    // The frame the manager is likely to draw, while it has not said: another window's.
    virtual std::optional<QMargins> predicted() const { return std::nullopt; }
    // Whether the window may be mapped now: the manager has been asked about the frame and has
    // answered, or will not.
    virtual bool readyToMap() const { return true; }
    // Qt is about to ask for the window's first map, and has just asked for it.
    virtual void mapAsking() {}
    virtual void mapAsked() {}
    // The client's place and size as the manager last reported them.
    virtual QRect reported() const;
    // Puts the client there, as Qt sets a window's geometry.
    virtual void place(const QRect& client);
    // The window stands where it goes: the manager's reports are wanted no longer.
    virtual void placed() {}
    // Whether the frame counts as none only because the manager's word did not come in time:
    // a later word still counts.
    virtual bool waitedOut() const { return false; }
    // Takes back a maximise or full screen of a window whose size is fixed.
    virtual void takeBackStretch();

signals:
    // The frame became known, or the manager stated another one.
    void changed();
    // The window may be mapped now.
    void readyToMapChanged();
    // The manager reported another place or size.
    void moved();
    // The manager has handled the last place asked, granted or not: what it reported stands.
    void answered();
    // The window system was asked to maximise the window or make it full screen.
    void stretched();

protected:
    explicit FrameFollower(QWidget* window);
    QWidget* window() const { return window_; }

private:
    // Makes the portable follower where no window system's own applies.
    friend class FrameFollowerFactory;

    QWidget* window_;
};

}  // namespace kelvo
