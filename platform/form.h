#pragma once

#include <QColor>
#include <QMargins>
#include <QPixmap>
#include <QWidget>

#include "platform/sizeconstraints.h"

// A top-level window loaded from a form definition: its colour, its place when first shown, a
// fixed frame, size constraints in outer pixels, an activation signal and a first painting held
// for the first activation. Loading the design and fitting it to the screen is FormLoader's.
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
    // Outer height, caption bar and frame included, and the height inside them.
    int Height() const;
    int ClientHeight() const { return height(); }

    // The face the design names for the window, kept for measuring while the stand-in draws.
    const QString& designFamily() const { return designFamily_; }
    // Sets the size inside the frame anew, the constraints applying.
    void resizeClient(const QSize& size);
    // How long the first painting waits for the first activation.
    static constexpr int kFirstPaintWaitMs = 100;

signals:
    void activated();

protected:
    bool event(QEvent* e) override;
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void applyConstraints();
    void centre();
    QMargins frame() const;
    QSize frameExtra() const;
    void releasePaint();

    TSizeConstraints constraints_;
    TPosition position_ = poDesigned;
    TFormBorderStyle borderStyle_ = bsSizeable;
    int pixelsPerInch_ = 96;
    int textHeight_ = 13;
    bool shown_ = false;
    bool activatedOnce_ = false;
    bool paintHeld_ = false;
    QMargins announcedFrame_;
    QMargins centredFrame_;
    QString designFamily_;
};
