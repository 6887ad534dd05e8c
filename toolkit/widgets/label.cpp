#include "toolkit/widgets/label.h"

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
    // Measuring loads the font: only the font the caption is shown with is measured.
    if (!testAttribute(Qt::WA_WState_Polished)) {
        return;
    }
    const QFontMetrics fm(font());
    const int textWidth = fm.horizontalAdvance(text());
    if (autoSize_) {
        resize(textWidth, fm.height());
    } else if (textWidth > width() && (alignment() & Qt::AlignRight)) {
        // The stand-in face can run a pixel or two wider than the design's: the caption grows
        // away from the field it names rather than lose its first letters.
        setGeometry(x() + width() - textWidth, y(), textWidth, height());
    }
}
