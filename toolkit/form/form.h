#pragma once

#include <QColor>
#include <array>
#include <deque>
#include <functional>

#include <QMargins>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include "toolkit/form/placement.h"
#include "toolkit/form/sizeconstraints.h"

namespace kelvo {
class FrameFollower;
}

// A top-level window loaded from a form definition: its colour, its place when first shown, a
// fixed frame, size constraints in outer pixels, an activation signal and a first painting held
// until the window stands at its final place and size. Where it goes and when it is painted is
// its Placement's decision, fed with what the window system says through a FrameFollower.
// Loading the design and fitting it to the screen is FormLoader's.
class TForm : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor Color READ color WRITE setColor)
    Q_PROPERTY(QPixmap Icon READ icon WRITE setIcon)
    Q_PROPERTY(TPosition Position READ position WRITE setPosition)
    Q_PROPERTY(TFormBorderStyle BorderStyle READ borderStyle WRITE setBorderStyle)
    Q_PROPERTY(int PixelsPerInch READ pixelsPerInch WRITE setPixelsPerInch)
    Q_PROPERTY(int TextHeight READ textHeight WRITE setTextHeight)

public:
    enum TPosition { poDesigned, poScreenCenter };
    Q_ENUM(TPosition)
    enum TFormBorderStyle { bsSizeable, bsSingle };
    Q_ENUM(TFormBorderStyle)

    explicit TForm(QWidget* parent = nullptr);

    QColor color() const;
    void setColor(const QColor& color);
    // The window's icon, from one picture of a known format: a QIcon made from a file would
    // first probe every image plugin for it.
    QPixmap icon() const { return windowIcon().pixmap(32); }
    void setIcon(const QPixmap& icon);
    TPosition position() const { return position_; }
    void setPosition(TPosition position) { position_ = position; }
    TFormBorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(TFormBorderStyle style);
    int pixelsPerInch() const { return pixelsPerInch_; }
    void setPixelsPerInch(int ppi) { pixelsPerInch_ = ppi; }
    int textHeight() const { return textHeight_; }
    void setTextHeight(int h) { textHeight_ = h; }

    TSizeConstraints& Constraints() { return constraints_; }
    // The design's names, not Qt's: Height() is the outer height, caption bar and frame
    // included; ClientHeight() the height inside them, which is Qt's height().
    int Height() const;
    int ClientHeight() const { return height(); }

    // The face the design names for the window, kept for measuring while the stand-in draws.
    const QString& designFamily() const { return designFamily_; }
    // Sets the size inside the frame anew, the constraints applying.
    void resizeClient(const QSize& size);
    // What makes a window's frame follower; tests stand in for a window manager with their own.
    using FollowerMaker = std::function<kelvo::FrameFollower*(QWidget*)>;
    static void setFollowerMaker(FollowerMaker maker);

    void setVisible(bool visible) override;

signals:
    void activated();

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void changeEvent(QEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    // The client's least and most size the constraints allow in the present frame, and the size
    // they make of the present one.
    struct Limits {
        QSize least;
        QSize most;
        QSize target;
    };
    Limits limits() const;
    void applyConstraints();
    void place(const QRect& client);
    void feed(const kelvo::Placement::Event& e);
    void handle(const kelvo::Placement::Event& e);
    void perform(const kelvo::Placement::Actions& a);
    void followFrame();
    kelvo::Placement::FrameNews frameNews() const;
    void frameChanged();
    void feedReport();
    void followManager();
    QMargins frame() const { return placement_.margins(); }
    QSize frameExtra() const;
    void holdUpdates(bool hold);

    TSizeConstraints constraints_;
    TPosition position_ = poDesigned;
    TFormBorderStyle borderStyle_ = bsSizeable;
    int pixelsPerInch_ = 96;
    int textHeight_ = 13;
    bool shown_ = false;
    bool showWanted_ = false;
    bool feeding_ = false;
    bool focusGiven_ = false;
    bool exposeHeld_ = false;
    bool placedTold_ = false;
    bool gatheringLimits_ = false;  // the activation is setting the lock's limits
    bool limitsGathered_ = false;   // set, but not applied yet
    kelvo::FrameFollower* frame_ = nullptr;
    kelvo::Placement placement_;
    std::deque<kelvo::Placement::Event> pending_;
    std::array<QTimer, 3> timers_;
    QString designFamily_;
};
