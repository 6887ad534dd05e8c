#include "platform/form.h"

#include <algorithm>

#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

#include "platform/announcement.h"
#include "platform/formaccessible.h"
#include "platform/frameextents.h"

namespace {

// Installed as the application starts, before any window exists (Qt keeps the interface it
// builds first): a form is a frame to a screen reader, and can announce.
void installAccessible() {
    kelvo::FormAccessible::install();
    kelvo::Announcement::install();
}
Q_COREAPP_STARTUP_FUNCTION(installAccessible)

}  // namespace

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
        announcedFrame_ = kelvo::FrameExtents::ask(winId());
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

void TForm::resizeClient(const QSize& size) {
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(size);
    applyConstraints();
}
