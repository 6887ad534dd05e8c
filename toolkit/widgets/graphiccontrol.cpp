#include "toolkit/widgets/graphiccontrol.h"

#include <QEvent>
#include <QPainter>

// A child QWidget is windowless unless asked otherwise: it paints into its window's surface.
TGraphicControl::TGraphicControl(QWidget* parent) : QWidget(parent) {
    // Qt would give a fresh widget a size of its own; a control has none until placed or aligned.
    resize(0, 0);
}

void TGraphicControl::setAlign(kelvo::TAlign align) {
    if (align == align_) {
        return;
    }
    align_ = align;
    realign();
}

void TGraphicControl::setWidth(int width) {
    resize(qMax(0, width), height());
    realign();
}

void TGraphicControl::setHeight(int height) {
    resize(width(), qMax(0, height));
    realign();
}

void TGraphicControl::Paint() {}

QPainter& TGraphicControl::canvas() {
    Q_ASSERT_X(canvas_, "TGraphicControl::canvas", "used outside Paint");
    return *canvas_;
}

void TGraphicControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    canvas_ = &painter;
    // The canvas must not outlive the painter, whatever Paint does.
    struct Reset {
        QPainter*& canvas;
        ~Reset() { canvas = nullptr; }
    } reset{canvas_};
    Paint();
}

bool TGraphicControl::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange) {
        realign();
    }
    return QWidget::event(event);
}

void TGraphicControl::realign() {
    if (align_ != kelvo::alNone) {
        kelvo::trackAlignment(this);
    } else {
        kelvo::realignChildren(parentWidget());
    }
}
