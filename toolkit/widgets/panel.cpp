#include "toolkit/widgets/panel.h"

#include <QPainter>

#include "toolkit/drawing/classicgreys.h"

TPanel::TPanel(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    setFocusPolicy(Qt::NoFocus);
}

void TPanel::setAlign(kelvo::TAlign align) {
    align_ = align;
    kelvo::trackAlignment(this);
}

QColor TPanel::color() const {
    return palette().color(QPalette::Window);
}

void TPanel::setColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
}

void TPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int r = width() - 1;
    const int b = height() - 1;
    p.setPen(Qt::white);
    p.drawLine(0, 0, r, 0);
    p.drawLine(0, 0, 0, b);
    p.setPen(kelvo::kClassicShadow);
    p.drawLine(0, b, r, b);
    p.drawLine(r, 0, r, b);
}

void TPanel::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    emit resized();
}
