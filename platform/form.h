#pragma once

#include <QColor>
#include <QMargins>
#include <QPixmap>
#include <QWidget>

#include "platform/sizeconstraints.h"

// A top-level window loaded from a form definition: its colour, its place when first shown, a
// fixed frame, size constraints in outer pixels, an activation signal, and the fitting of a
// design made at one resolution to the screen's.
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

    // Finishes loading the form definition: applies each control's stored font height (the
    // "FontHeight" property, negative for a character height in pixels), then fits the design to
    // a screen of screenPpi pixels per inch.
    void loaded(int screenPpi);
    // Fits the loaded design to a screen of screenPpi: converts the window font, measures the
    // height of "0" in it and scales every control when that differs from the design's.
    void scaleToScreen(int screenPpi);
    // The screen resolution to fit to: the primary screen's.
    static int screenPixelsPerInch();
    // The height of a line of "0" in a font, as the design measured it.
    static int textHeightOf(const QFont& font);
    // How long the first painting waits for the first activation.
    static constexpr int kFirstPaintWaitMs = 100;

signals:
    void activated();

protected:
    bool event(QEvent* e) override;
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void scaleControls(int m, int d);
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
    // The face the design names for the window, kept for measuring while the stand-in draws.
    QString designFamily_;
};
