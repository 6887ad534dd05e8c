#include "platform/graphiccontrol.h"

#include <QEvent>
#include <QPainter>

// A child QWidget is windowless unless asked otherwise: it paints into its window's surface.
TGraphicControl::TGraphicControl(QWidget* parent) : QWidget(parent) {
    // Qt would give a fresh widget a size of its own; a control has none until placed or aligned.
    resize(0, 0);
}

void TGraphicControl::setAlign(kelvo::TAlign align) {
    if (align == m_align) {
        return;
    }
    m_align = align;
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
    Q_ASSERT_X(m_canvas, "TGraphicControl::canvas", "used outside Paint");
    return *m_canvas;
}

void TGraphicControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    m_canvas = &painter;
    // The canvas must not outlive the painter, whatever Paint does.
    struct Reset {
        QPainter*& canvas;
        ~Reset() { canvas = nullptr; }
    } reset{m_canvas};
    Paint();
}

bool TGraphicControl::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange) {
        realign();
    }
    return QWidget::event(event);
}

void TGraphicControl::realign() {
    if (m_align != kelvo::alNone) {
        kelvo::trackAlignment(this);
    } else {
        kelvo::realignChildren(parentWidget());
    }
}
