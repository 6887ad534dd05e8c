#include "platform/label.h"

#include <QEvent>

TLabel::TLabel(QWidget* parent) : QLabel(parent) {
    setFocusPolicy(Qt::NoFocus);
    setTextFormat(Qt::PlainText);
}

void TLabel::setAutoSize(bool on) {
    autoSize_ = on;
    fitText();
}

bool TLabel::event(QEvent* e) {
    const bool result = QLabel::event(e);
    // A form sets the text after the other properties, so the size is fitted again before showing.
    if (e->type() == QEvent::FontChange || e->type() == QEvent::Polish) {
        fitText();
    }
    return result;
}

void TLabel::fitText() {
    if (autoSize_) {
        const QFontMetrics fm(font());
        resize(fm.horizontalAdvance(text()), fm.height());
    }
}
