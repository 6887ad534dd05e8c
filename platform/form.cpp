#include "platform/form.h"

#include <algorithm>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

#include "platform/formscaling.h"
#include "platform/framextents.h"

TForm::TForm(QWidget* parent) : QWidget(parent) {
    constraints_.onChange = [this] { applyConstraints(); };
}

QColor TForm::color() const {
    return palette().color(QPalette::Window);
}

void TForm::setColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
    setAutoFillBackground(true);
}

void TForm::setIcon(const QPixmap& icon) {
    setWindowIcon(QIcon(icon));
}

void TForm::setBorderStyle(TFormBorderStyle style) {
    borderStyle_ = style;
    applyConstraints();
}

int TForm::Height() const {
    return height() + frameExtra().height();
}

QMargins TForm::frame() const {
    // Known once a window manager has framed the window, or, before that, if it said what the
    // frame will be; none means no frame.
    if (!isWindow() || !testAttribute(Qt::WA_WState_Created)) {
        return {};
    }
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    const QMargins framed(inner.left() - outer.left(), inner.top() - outer.top(),
                          outer.right() - inner.right(), outer.bottom() - inner.bottom());
    return framed.isNull() ? announcedFrame_ : framed;
}

QSize TForm::frameExtra() const {
    const QMargins f = frame();
    return {f.left() + f.right(), f.top() + f.bottom()};
}

void TForm::applyConstraints() {
    const QSize extra = frameExtra();
    auto limit = [](int outer, int frame, int none) { return outer > 0 ? outer - frame : none; };
    const int minW = limit(constraints_.minWidth(), extra.width(), 0);
    const int minH = limit(constraints_.minHeight(), extra.height(), 0);
    const int maxW = limit(constraints_.maxWidth(), extra.width(), QWIDGETSIZE_MAX);
    const int maxH = limit(constraints_.maxHeight(), extra.height(), QWIDGETSIZE_MAX);
    const QSize target(std::clamp(width(), minW, std::max(minW, maxW)),
                       std::clamp(height(), minH, std::max(minH, maxH)));
    if (borderStyle_ == bsSingle) {
        // A fixed frame cannot be sized by dragging: the size moves only when the program moves it.
        setFixedSize(target);
        return;
    }
    setMinimumSize(minW, minH);
    setMaximumSize(maxW, maxH);
    resize(target);
}

bool TForm::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) {
        if (!activatedOnce_) {
            activatedOnce_ = true;
            // A manager too slow to announce its frame: centred again, still unpainted and at
            // the design size.
            if (position_ == poScreenCenter && frame() != centredFrame_) {
                centre();
            }
            // The first tab stop takes the focus when nothing has it yet.
            if (!focusWidget()) {
                focusNextPrevChild(true);
            }
        }
        emit activated();
        releasePaint();
    }
    return QWidget::event(e);
}

void TForm::changeEvent(QEvent* e) {
    if (e->type() == QEvent::FontChange) {
        // Controls are made with the window's font before they get their own, so the window too
        // asks for the stand-in face at once and keeps the design's face only for measuring.
        const QString family = font().family();
        const QString standIn = QFont::substitute(family);
        if (standIn.compare(family, Qt::CaseInsensitive) != 0) {
            designFamily_ = family;
            QFont f = font();
            f.setFamilies({standIn});
            setFont(f);
        }
    }
    QWidget::changeEvent(e);
}

void TForm::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (shown_ || e->spontaneous()) {
        return;
    }
    shown_ = true;
    applyConstraints();
    if (position_ == poScreenCenter) {
        // The window is not mapped yet: the frame to centre is the one its manager announces.
        announcedFrame_ = FrameExtents::ask(winId());
        centre();
    }
    // The first activation may still change the size, so painting waits for it (or for a while,
    // should none come): the window is then drawn once, at its final size.
    paintHeld_ = true;
    setUpdatesEnabled(false);
    QTimer::singleShot(kFirstPaintWaitMs, this, &TForm::releasePaint);
    // A new window takes the keyboard, with or without a window manager to hand it over.
    activateWindow();
}

void TForm::centre() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        return;
    }
    const QRect area = screen->geometry();
    centredFrame_ = frame();
    const QSize outer = size() + frameExtra();
    const QPoint corner(area.x() + std::max(0, (area.width() - outer.width()) / 2),
                        area.y() + std::max(0, (area.height() - outer.height()) / 2));
    // The client's place: the manager puts the frame around it where it stands.
    setGeometry(QRect(corner + QPoint(centredFrame_.left(), centredFrame_.top()), size()));
}

void TForm::releasePaint() {
    if (paintHeld_) {
        paintHeld_ = false;
        setUpdatesEnabled(true);
    }
}

void TForm::loaded(int screenPpi) {
    auto applyFontHeight = [this](QWidget* w) {
        bool ok = false;
        const int h = w->property("FontHeight").toInt(&ok);
        if (ok && h < 0) {
            QFont f = w->font();
            f.setPixelSize(-h);
            // A control asks for the face that stands in for its own at once: looking up a face
            // that is not installed first sorts every installed one by likeness.
            f.setFamilies({QFont::substitute(f.family())});
            w->setFont(f);
        }
    };
    applyFontHeight(this);
    for (QWidget* w : findChildren<QWidget*>()) {
        applyFontHeight(w);
    }
    scaleToScreen(screenPpi);
}

int TForm::screenPixelsPerInch() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? qRound(screen->logicalDotsPerInchY()) : 96;
}

int TForm::textHeightOf(const QFont& font) {
    if (font.family() == QLatin1String("MS Sans Serif")) {
        // The stand-in face draws the text; the layout keeps the sizes of the face designed in.
        return kelvo::FormScaling::msSansSerifTextHeight(font.pixelSize());
    }
    return QFontMetrics(font).height();
}

void TForm::scaleToScreen(int screenPpi) {
    if (screenPpi == pixelsPerInch_ || screenPpi <= 0) {
        return;
    }
    QFont f = font();
    if (f.pixelSize() > 0) {
        f.setPixelSize(
            -kelvo::FormScaling::convertFontHeight(-f.pixelSize(), pixelsPerInch_, screenPpi));
        setFont(f);
    }
    QFont designed = font();
    if (!designFamily_.isEmpty()) {
        designed.setFamilies({designFamily_});
    }
    const int m = textHeightOf(designed);
    if (m != textHeight_ && textHeight_ > 0) {
        scaleControls(m, textHeight_);
    }
}

void TForm::scaleControls(int m, int d) {
    using kelvo::FormScaling;
    for (QWidget* w : findChildren<QWidget*>()) {
        // Only the form's own controls: the inner parts of a control follow their control.
        if (w->isWindow() || w->objectName().isEmpty()) {
            continue;
        }
        // The font first: a control whose height follows its font then takes the scaled box.
        if (w->testAttribute(Qt::WA_SetFont) && w->font().pixelSize() > 0) {
            QFont f = w->font();
            f.setPixelSize(FormScaling::mulDiv(f.pixelSize(), m, d));
            w->setFont(f);
        }
        const QRect g = w->geometry();
        const FormScaling::Box b =
            FormScaling::scaleBox({g.x(), g.y(), g.width(), g.height()}, m, d);
        w->setGeometry(b.left, b.top, b.width, b.height);
    }
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(FormScaling::mulDiv(width(), m, d), FormScaling::mulDiv(height(), m, d));
    applyConstraints();
}
