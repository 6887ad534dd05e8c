#pragma once

#include <QMargins>
#include <QObject>
#include <QRect>

class QWidget;

namespace kelvo {

// The frame a window manager draws around one top-level window, followed as the manager states
// it. This portable part takes the frame Qt reports; on X11 a subclass reads what the manager
// publishes, and knows when that is still to come; on Wayland one takes back a maximise that
// Qt's own frame asks for a window of fixed size; on Windows one reads the system's own frame.
class FrameExtents : public QObject {
    Q_OBJECT

public:
    // Starts following window's frame: a top-level window whose native window exists and that
    // is about to be shown for the first time. The follower belongs to the window.
    static FrameExtents* follow(QWidget* window);

    // The frame as last stated: left, top, right and bottom widths around the client area.
    virtual QMargins margins() const;
    // Whether the frame is known: stated by the manager, or certain never to be.
    virtual bool known() const { return true; }
    // The client's place and size as the manager last reported them, and a request to put the
    // client there even where Qt believes it already is.
    virtual QRect reported() const;
    virtual void insist(const QRect& client);
    // Whether the window is activated only once it has drawn: its first showing is then its
    // first activation.
    virtual bool activatesOnlyDrawn() const { return false; }

signals:
    // The frame became known, or the manager stated another one.
    void changed();
    // The manager reported another place or size.
    void moved();

protected:
    explicit FrameExtents(QWidget* window);
    QWidget* window() const { return window_; }

private:
    QWidget* window_;
};

}  // namespace kelvo
