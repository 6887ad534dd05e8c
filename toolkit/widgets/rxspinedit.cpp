#include "toolkit/widgets/rxspinedit.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <string>

#include "calc/fieldtext.h"
#include "toolkit/drawing/classicgreys.h"
#include "toolkit/widgets/beep.h"

namespace {

// The field is its font's line height and this tall: the border and a little room for the text.
constexpr int kHeightOverFont = 8;
// The sunken border: two lines on every side.
constexpr int kBorder = 2;
// The up/down button is a square this much shorter than the field, inside the border's outer
// line at the top and the right.
constexpr int kButtonShorter = 3;
constexpr int kButtonInset = 1;

bool printable(const QString& text) {
    for (QChar c : text) {
        if (c.isPrint()) {
            return true;
        }
    }
    return false;
}

// What typing may put into the field: the digits and the two signs.
bool admitted(const QString& text) {
    for (QChar c : text) {
        if (!(c >= u'0' && c <= u'9') && c != u'+' && c != u'-') {
            return false;
        }
    }
    return true;
}

}  // namespace

TRxSpinEdit::TRxSpinEdit(QWidget* parent) : QLineEdit(parent) {
    setFrame(false);
    // The field paints every pixel of its box (white base, border, button): its cursor blinking
    // need not repaint the wallpaper beneath it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAlignment(Qt::AlignCenter);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Text, fontQColor());
    setPalette(pal);
    setText(QString::fromStdString(kelvo::FieldText::write(0, min_, max_)));
    lastText_ = text();
    connect(this, &QLineEdit::textChanged, this, &TRxSpinEdit::onTextChanged);
    connect(this, &QLineEdit::selectionChanged, this, [this] { ownSelection_ = selectingOwn_; });
    repeat_.setTimerType(Qt::PreciseTimer);
    connect(&repeat_, &QTimer::timeout, this, &TRxSpinEdit::repeatStep);
}

long double TRxSpinEdit::value() const {
    return kelvo::FieldText::read(text().toStdString(), min_);
}

void TRxSpinEdit::setValue(long double x) {
    const QString written = QString::fromStdString(kelvo::FieldText::write(x, min_, max_));
    if (written != text()) {
        setText(written);
    }
}

void TRxSpinEdit::setFontColor(kelvo::Rgb color) {
    fontColor_ = color;
    QPalette pal = palette();
    pal.setColor(QPalette::Text, fontQColor());
    setPalette(pal);
    update();
}

void TRxSpinEdit::setFontColor(const QColor& color) {
    setFontColor(kelvo::Rgb{static_cast<std::uint8_t>(color.red()),
                            static_cast<std::uint8_t>(color.green()),
                            static_cast<std::uint8_t>(color.blue())});
}

QColor TRxSpinEdit::fontQColor() const {
    return QColor(fontColor_.r, fontColor_.g, fontColor_.b);
}

void TRxSpinEdit::step(int direction) {
    const QString before = text();
    setValue(value() + direction * increment_);
    if (text() != before) {
        selectOwn();
    }
}

void TRxSpinEdit::selectOwn() {
    selectingOwn_ = true;
    // Already selected (the line edit selects all on a Tab): no change to hear of, still its own.
    if (selectedText() == text()) {
        ownSelection_ = true;
    }
    selectAll();
    selectingOwn_ = false;
}

QRect TRxSpinEdit::buttonRect() const {
    const int side = height() - kButtonShorter;
    return QRect(width() - kButtonInset - side, kButtonInset, side, side);
}

TRxSpinEdit::Half TRxSpinEdit::halfAt(QPoint pos) const {
    const QRect r = buttonRect();
    if (!r.contains(pos)) {
        return Half::None;
    }
    // A pixel belongs to the upper-left half when its centre lies above the diagonal.
    const int x = pos.x() - r.left();
    const int y = pos.y() - r.top();
    return 2 * (x + y) + 2 < 2 * r.width() ? Half::Up : Half::Down;
}

void TRxSpinEdit::setRepeatTiming(int delayMs, int intervalMs) {
    repeatDelayMs_ = delayMs;
    repeatIntervalMs_ = intervalMs;
}

void TRxSpinEdit::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    QPainter p(this);
    drawBorder(p);
    drawButton(p);
}

void TRxSpinEdit::drawBorder(QPainter& p) const {
    const int w = width();
    const int h = height();
    p.fillRect(0, 0, w - 1, 1, kelvo::kClassicShadow);
    p.fillRect(0, 0, 1, h - 1, kelvo::kClassicShadow);
    p.fillRect(1, 1, w - 3, 1, kelvo::kClassicDarkShadow);
    p.fillRect(1, 1, 1, h - 3, kelvo::kClassicDarkShadow);
    p.fillRect(0, h - 1, w, 1, Qt::white);
    p.fillRect(w - 1, 0, 1, h, Qt::white);
    p.fillRect(1, h - 2, w - 2, 1, kelvo::kClassicLight);
    p.fillRect(w - 2, 1, 1, h - 2, kelvo::kClassicLight);
}

void TRxSpinEdit::drawButton(QPainter& p) const {
    const QRect r = buttonRect();
    const int s = r.width();
    p.fillRect(r, palette().color(QPalette::Button));
    p.fillRect(r.left(), r.top(), s - 1, 1, Qt::white);
    p.fillRect(r.left(), r.top(), 1, s - 1, Qt::white);
    p.fillRect(r.left(), r.bottom(), s, 1, kelvo::kClassicShadow);
    p.fillRect(r.right(), r.top(), 1, s, kelvo::kClassicShadow);
    // The dividing diagonal, a shadow with a highlight below it.
    for (int i = 1; i < s - 1; ++i) {
        p.fillRect(r.left() + i, r.bottom() - i, 1, 1, kelvo::kClassicShadow);
        p.fillRect(r.left() + i + 1, r.bottom() - i, 1, 1, Qt::white);
    }
    const Half down =
        pressedHalf_ != Half::None && halfAt(pointer_) == pressedHalf_ ? pressedHalf_ : Half::None;
    // The arrow keeps in proportion to the button: about a seventh of its side in rows (three at
    // the design's resolution, four or five at 192 dpi), twice that less one in width.
    const int rows = std::max(2, (s + 3) / 7);
    auto arrow = [&](QPoint tip, int dir, bool pushed) {
        const int shift = pushed ? 1 : 0;
        for (int row = 0; row < rows; ++row) {
            p.fillRect(tip.x() - row + shift, tip.y() + dir * row + shift, 2 * row + 1, 1,
                       Qt::black);
        }
    };
    // Each arrow sits near the centroid of its triangle.
    arrow(QPoint(r.left() + s / 3, r.top() + s / 3 - rows / 2), +1, down == Half::Up);
    arrow(QPoint(r.left() + 2 * s / 3, r.top() + 2 * s / 3 + rows / 2), -1, down == Half::Down);
}

void TRxSpinEdit::changeEvent(QEvent* event) {
    // Laying out or measuring text loads its font, and a form sets fonts several times while it
    // is built: until the field is about to show, its text keeps the font it was made with.
    if (event->type() == QEvent::FontChange && !testAttribute(Qt::WA_WState_Polished)) {
        QWidget::changeEvent(event);
        return;
    }
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        followFont();
    }
}

void TRxSpinEdit::followFont() {
    if (!testAttribute(Qt::WA_WState_Polished)) {
        return;
    }
    const int h = QFontMetrics(font()).height() + kHeightOverFont;
    setFixedHeight(h);
    // The text keeps inside the border and left of the button.
    setTextMargins(kBorder, kBorder, kButtonInset + (h - kButtonShorter), kBorder);
    update();
}

bool TRxSpinEdit::event(QEvent* event) {
    if (event->type() == QEvent::Polish) {
        const bool result = QLineEdit::event(event);
        // Now the text takes the font it is shown with, and the height follows it.
        QEvent fontChange(QEvent::FontChange);
        changeEvent(&fontChange);
        return result;
    }
    if (event->type() == QEvent::ShortcutOverride) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape ||
            key == Qt::Key_Up || key == Qt::Key_Down) {
            event->accept();
            return true;
        }
    }
    return QLineEdit::event(event);
}

void TRxSpinEdit::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Up:
            step(+1);
            event->accept();
            return;
        case Qt::Key_Down:
            step(-1);
            event->accept();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            // Swallowed, so that the window never sees them.
            event->accept();
            return;
        default:
            break;
    }
    if (event == QKeySequence::SelectAll && selectionIsOwn()) {
        // The operator selects what the field had selected: now it is theirs, and said.
        ownSelection_ = false;
        if (QAccessible::isActive()) {
            QAccessibleTextSelectionEvent selected(this, selectionStart(), selectionEnd());
            QAccessible::updateAccessibility(&selected);
        }
    }
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool command =
        (mods & (Qt::ControlModifier | Qt::MetaModifier)) && !(mods & Qt::AltModifier);
    if (!command && printable(event->text()) && !admitted(event->text())) {
        kelvo::Beep::play();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TRxSpinEdit::inputMethodEvent(QInputMethodEvent* event) {
    if (!event->commitString().isEmpty() && !admitted(event->commitString())) {
        kelvo::Beep::play();
        QInputMethodEvent refused(event->preeditString(), event->attributes());
        QLineEdit::inputMethodEvent(&refused);
        return;
    }
    QLineEdit::inputMethodEvent(event);
}

void TRxSpinEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // A click in the text places the cursor right after this, which drops the selection again.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason) {
        selectOwn();
    }
}

void TRxSpinEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    stopRepeat();
    // Only a move of the focus inside the window leaves the field; a menu or another window not.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason) {
        return;
    }
    if (kelvo::FieldText::needsClamp(text().toStdString(), min_, max_)) {
        setValue(value());
    }
}

void TRxSpinEdit::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    const Half half = event->button() == Qt::LeftButton ? halfAt(pos) : Half::None;
    if (half == Half::None) {
        QLineEdit::mousePressEvent(event);
        return;
    }
    if (!hasFocus()) {
        setFocus(Qt::MouseFocusReason);
    }
    pressedHalf_ = half;
    pointer_ = pos;
    step(half == Half::Up ? +1 : -1);
    repeat_.start(repeatDelayMs_);
    update();
    event->accept();
}

void TRxSpinEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second click of a double click on the button is one more step, not a word selection.
    if (event->button() == Qt::LeftButton && halfAt(event->position().toPoint()) != Half::None) {
        mousePressEvent(event);
        return;
    }
    QLineEdit::mouseDoubleClickEvent(event);
}

void TRxSpinEdit::mouseMoveEvent(QMouseEvent* event) {
    pointer_ = event->position().toPoint();
    setCursor(buttonRect().contains(pointer_) ? Qt::ArrowCursor : Qt::PointingHandCursor);
    if (pressedHalf_ != Half::None) {
        update();
        event->accept();
        return;
    }
    QLineEdit::mouseMoveEvent(event);
}

void TRxSpinEdit::mouseReleaseEvent(QMouseEvent* event) {
    if (pressedHalf_ != Half::None && event->button() == Qt::LeftButton) {
        stopRepeat();
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TRxSpinEdit::onTextChanged(const QString& text) {
    if (text == lastText_) {
        return;
    }
    lastText_ = text;
    // A screen reader hears the new value as it hears a spin box's; with none listening nothing
    // is built for it.
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(this, valueProperty());
        QAccessible::updateAccessibility(&event);
    }
    emit changed();
}

void TRxSpinEdit::repeatStep() {
    if (halfAt(pointer_) == pressedHalf_) {
        step(pressedHalf_ == Half::Up ? +1 : -1);
    }
    if (repeat_.interval() != repeatIntervalMs_) {
        repeat_.setInterval(repeatIntervalMs_);
    }
}

void TRxSpinEdit::stopRepeat() {
    repeat_.stop();
    if (pressedHalf_ != Half::None) {
        pressedHalf_ = Half::None;
        update();
    }
}
