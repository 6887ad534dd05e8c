#include "toolkit/widgets/lmdspeedbutton.h"

#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include "toolkit/drawing/classicgreys.h"

TLMDSpeedButton::TLMDSpeedButton(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
}

void TLMDSpeedButton::click() {
    if (isEnabled()) {
        emit clicked();
    }
}

void TLMDSpeedButton::setCaption(const QString& caption) {
    caption_ = caption;
    update();
}

void TLMDSpeedButton::setGlyph(const QPixmap& glyph) {
    glyph_ = glyph;
    shownGlyph_ = QPixmap();
    if (!glyph.isNull()) {
        QImage image = glyph.toImage().convertToFormat(QImage::Format_ARGB32);
        const QRgb transparent = image.pixel(0, image.height() - 1);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                if (line[x] == transparent) {
                    line[x] = qRgba(0, 0, 0, 0);
                }
            }
        }
        shownGlyph_ = QPixmap::fromImage(image);
    }
    update();
}

void TLMDSpeedButton::setButtonStyle(UserButtonStyle style) {
    style_ = style;
    update();
}

void TLMDSpeedButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QWidget* owner = parentWidget();
    const QColor face =
        owner ? owner->palette().color(owner->backgroundRole()) : palette().color(QPalette::Window);
    p.fillRect(rect(), face);
    if (style_ == ubsWin31) {
        drawWin31(p, isDown());
    } else {
        drawFlat(p, isDown());
    }
}

void TLMDSpeedButton::drawWin31(QPainter& p, bool down) const {
    const int w = width();
    const int h = height();
    p.fillRect(0, 0, w, 1, Qt::black);
    p.fillRect(0, h - 1, w, 1, Qt::black);
    p.fillRect(0, 0, 1, h, Qt::black);
    p.fillRect(w - 1, 0, 1, h, Qt::black);
    const QColor buttonFace = QApplication::palette().color(QPalette::Button);
    for (const QPoint corner :
         {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1)}) {
        p.fillRect(corner.x(), corner.y(), 1, 1, buttonFace);
    }
    if (down) {
        p.fillRect(1, 1, w - 2, 1, Qt::black);
        p.fillRect(1, 1, 1, h - 2, Qt::black);
        drawContent(p, QPoint(1, 1));
        return;
    }
    for (int i = 0; i < 2; ++i) {
        p.fillRect(1 + i, h - 2 - i, w - 2 - 2 * i, 1, kelvo::kClassicShadow);
        p.fillRect(w - 2 - i, 1 + i, 1, h - 2 - 2 * i, kelvo::kClassicShadow);
        p.fillRect(1 + i, 1 + i, w - 3 - 2 * i, 1, Qt::white);
        p.fillRect(1 + i, 1 + i, 1, h - 3 - 2 * i, Qt::white);
    }
    drawContent(p, QPoint(0, 0));
}

void TLMDSpeedButton::drawFlat(QPainter& p, bool down) const {
    if (!hovered_) {
        drawContent(p, QPoint(0, 0));
        return;
    }
    const int w = width();
    const int h = height();
    p.setPen(Qt::black);
    p.drawRect(0, 0, w - 1, h - 1);
    const QColor topLeft = down ? kelvo::kClassicShadow : QColor(Qt::white);
    const QColor bottomRight = down ? QColor(Qt::white) : kelvo::kClassicShadow;
    p.fillRect(1, h - 2, w - 2, 1, bottomRight);
    p.fillRect(w - 2, 1, 1, h - 2, bottomRight);
    p.fillRect(1, 1, w - 3, 1, topLeft);
    p.fillRect(1, 1, 1, h - 3, topLeft);
    drawContent(p, down ? QPoint(1, 1) : QPoint(0, 0));
}

void TLMDSpeedButton::drawContent(QPainter& p, QPoint shift) const {
    constexpr int kSpacing = 4;
    const QFontMetrics fm(font());
    const int textWidth = caption_.isEmpty() ? 0 : fm.horizontalAdvance(caption_);
    const int glyphWidth = shownGlyph_.isNull() ? 0 : shownGlyph_.width();
    const int gap = textWidth > 0 && glyphWidth > 0 ? kSpacing : 0;
    // Glyph and caption side by side, the pair centred.
    const int left = (width() - glyphWidth - gap - textWidth) / 2 + shift.x();
    if (glyphWidth > 0) {
        p.drawPixmap(left, (height() - shownGlyph_.height()) / 2 + shift.y(), shownGlyph_);
    }
    if (textWidth > 0) {
        p.setFont(font());
        p.setPen(palette().color(QPalette::WindowText));
        const QRect box(left + glyphWidth + gap, shift.y(), textWidth, height());
        p.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, caption_);
    }
}

void TLMDSpeedButton::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    hint_.rest(event->globalPosition().toPoint());
    update();
}

void TLMDSpeedButton::leaveEvent(QEvent*) {
    hovered_ = false;
    hint_.cancel();
    update();
}

void TLMDSpeedButton::mousePressEvent(QMouseEvent* event) {
    hint_.cancel();
    if (event->button() != Qt::LeftButton) {
        return;
    }
    pressed_ = true;
    hovered_ = rect().contains(event->position().toPoint());
    update();
}

void TLMDSpeedButton::mouseMoveEvent(QMouseEvent* event) {
    const bool over = rect().contains(event->position().toPoint());
    if (over != hovered_) {
        hovered_ = over;
        update();
    }
    if (over && !pressed_) {
        hint_.rest(event->globalPosition().toPoint());
    }
}

void TLMDSpeedButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressed_) {
        return;
    }
    pressed_ = false;
    hovered_ = rect().contains(event->position().toPoint());
    update();
    if (hovered_) {
        emit clicked();
    }
}

void TLMDSpeedButton::hideEvent(QHideEvent*) {
    pressed_ = false;
    hovered_ = false;
    hint_.cancel();
}
