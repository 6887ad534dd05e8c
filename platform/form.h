#pragma once

#include <QColor>
#include <functional>
#include <optional>

#include <QMargins>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include "platform/sizeconstraints.h"

namespace kelvo {
class FrameExtents;
}

// A top-level window loaded from a form definition: its colour, its place when first shown, a
// fixed frame, size constraints in outer pixels, an activation signal and a first painting held
// for the first activation. The frame is the one the window manager states, whenever it does:
// the window is centred anew and its first activation waits until it is known, all before the
// first paint. Loading the design and fitting it to the screen is FormLoader's.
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
    // What follows a window's frame; tests stand in for a window manager with their own.
    using FrameFollower = std::function<kelvo::FrameExtents*(QWidget*)>;
    static void setFrameFollower(FrameFollower follower);
    // How long the first painting waits for the first activation (a manager on a busy machine
    // takes a few hundred milliseconds to activate a new window).
    static constexpr int kFirstPaintWaitMs = 500;
    // How long painting waits for a manager to take back a size it forced on a fixed frame.
    static constexpr int kRestoreWaitMs = 200;
    // How long the window must stay where it was moved for that place to be kept.
    static constexpr int kMoveSettleMs = 150;

signals:
    void activated();

protected:
    bool event(QEvent* e) override;
    void changeEvent(QEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void applyConstraints();
    void centre();
    void firstActivation();
    void frameChanged();
    void managerMoved();
    bool frameKnown() const;
    QMargins frame() const;
    QSize frameExtra() const;
    void holdUpdates(bool hold);
    void keepPlace();
    void releasePaint();
    void followManager();
    QRect keptGeometry() const;

    TSizeConstraints constraints_;
    TPosition position_ = poDesigned;
    TFormBorderStyle borderStyle_ = bsSizeable;
    int pixelsPerInch_ = 96;
    int textHeight_ = 13;
    bool shown_ = false;
    bool focusGiven_ = false;
    bool activatedOnce_ = false;
    bool activationPending_ = false;
    bool activationWaitOver_ = false;
    bool paintHeld_ = false;
    bool restoring_ = false;
    int replaced_ = 0;
    static constexpr int kReplaceTimes = 4;
    bool confirmWaitOver_ = false;
    static constexpr int kConfirmWaitMs = 300;
    kelvo::FrameExtents* frame_ = nullptr;
    QMargins centredFrame_;
    std::optional<QPoint> placed_;
    // Where the window stands, at its size, as the operator last saw it.
    QRect kept_;
    QRect movedTo_;
    QTimer moveSettle_;
    QTimer restoreWait_;
    QString designFamily_;
};
