#include "platform/form.h"

#include <algorithm>

#include <QGuiApplication>
#include <QIcon>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

#include "platform/accessiblefactory.h"
#include "platform/announcement.h"
#include "platform/formaccessible.h"
#include "platform/frameextents.h"

namespace {

// A form is a frame to a screen reader, and can announce.
[[maybe_unused]] const bool kAccessible = kelvo::installAtStart(&kelvo::FormAccessible::install) &&
                                          kelvo::installAtStart(&kelvo::Announcement::install);

TForm::FrameFollower& frameFollower() {
    static TForm::FrameFollower follower;
    return follower;
}
}  // namespace

void TForm::setFrameFollower(FrameFollower follower) {
    frameFollower() = std::move(follower);
}

TForm::TForm(QWidget* parent) : QWidget(parent) {
    constraints_.onChange = [this] { applyConstraints(); };
    moveSettle_.setSingleShot(true);
    connect(&moveSettle_, &QTimer::timeout, this, [this] { kept_ = movedTo_; });
    restoreWait_.setSingleShot(true);
    connect(&restoreWait_, &QTimer::timeout, this, [this] {
        // The manager keeps its size: painting goes on at that size rather than never.
        restoring_ = false;
        holdUpdates(paintHeld_);
    });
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
    // Whatever the manager has stated so far; before the first showing there is none.
    return frame_ ? frame_->margins() : QMargins();
}

bool TForm::frameKnown() const {
    return !frame_ || frame_->known();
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
        keepPlace();
        return;
    }
    setMinimumSize(minW, minH);
    setMaximumSize(maxW, maxH);
    resize(target);
}

bool TForm::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) {
        // The first tab stop takes the focus when nothing has it yet (before Qt gives it, for
        // a window's activation, without selecting the text).
        if (!focusGiven_) {
            focusGiven_ = true;
            if (!focusWidget()) {
                focusNextPrevChild(true);
            }
        }
        if (activatedOnce_) {
            emit activated();
        } else if (frameKnown()) {
            firstActivation();
        } else {
            // The size lock measures the frame: the first activation counts once it is known.
            activationPending_ = true;
        }
        releasePaint();
    } else if (e->type() == QEvent::WindowStateChange) {
        followManager();
    }
    return QWidget::event(e);
}

void TForm::firstActivation() {
    activatedOnce_ = true;
    activationPending_ = false;
    // Centred again if the frame stated since differs, still unpainted and at the design size.
    if (position_ == poScreenCenter && paintHeld_ && frame() != centredFrame_) {
        centre();
    }
    emit activated();
    // The manager's word on the locked place and size is awaited before painting, for a while.
    QTimer::singleShot(kConfirmWaitMs, this, [this] {
        confirmWaitOver_ = true;
        releasePaint();
    });
    managerMoved();
}

void TForm::managerMoved() {
    // Until the first paint, a manager that puts the window elsewhere, or reports an older size
    // (metacity and xfwm4 place it by the place it had when mapped), is told the centred place
    // and the size again, a few times at most.
    if (paintHeld_ && placed_ && frame_->reported() != QRect(*placed_, size()) &&
        replaced_ < kReplaceTimes && activatedOnce_) {
        ++replaced_;
        frame_->insist(QRect(*placed_, size()));
    }
    releasePaint();
}

void TForm::frameChanged() {
    if (!activatedOnce_) {
        if (position_ == poScreenCenter && paintHeld_ && frame() != centredFrame_) {
            centre();
        }
        if (activationPending_) {
            firstActivation();
        }
    } else {
        // The outer limits stay; the client takes what the new frame leaves.
        applyConstraints();
    }
    releasePaint();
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
    if (isWindow()) {
        frame_ = frameFollower() ? frameFollower()(this) : kelvo::FrameExtents::follow(this);
        connect(frame_, &kelvo::FrameExtents::changed, this, &TForm::frameChanged);
        connect(frame_, &kelvo::FrameExtents::moved, this, &TForm::managerMoved);
    }
    applyConstraints();
    if (position_ == poScreenCenter) {
        // By the frame known now; should the manager state another before the first paint, the
        // window is centred again.
        centre();
    }
    // The first activation may still change the size, and the frame the place, so painting
    // waits for both (or, should no activation come, for a while): the window is then drawn
    // once, at its final place and size.
    paintHeld_ = true;
    holdUpdates(true);
    QTimer::singleShot(kFirstPaintWaitMs, this, [this] {
        activationWaitOver_ = true;
        releasePaint();
    });
    // A new window takes the keyboard, with or without a window manager to hand it over.
    activateWindow();
    if (frame_ && frame_->activatesOnlyDrawn()) {
        // Once the native window is up with its frame: the first picture already has the size
        // the first activation gives.
        QTimer::singleShot(0, this, [this] {
            if (!activatedOnce_) {
                firstActivation();
            }
        });
    }
}

void TForm::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    followManager();
}

void TForm::moveEvent(QMoveEvent* e) {
    QWidget::moveEvent(e);
    followManager();
}

QRect TForm::keptGeometry() const {
    const QSize fixed = minimumSize();
    if (paintHeld_ && placed_) {
        return {*placed_, fixed};
    }
    return {kept_.isValid() ? kept_.topLeft() : geometry().topLeft(), fixed};
}

void TForm::followManager() {
    // A fixed frame keeps its size whatever a manager that ignores the limits does to it.
    if (!shown_ || !isWindow() || borderStyle_ != bsSingle || minimumSize() != maximumSize()) {
        return;
    }
    if (restoring_) {
        if (geometry() == keptGeometry()) {
            restoring_ = false;
            restoreWait_.stop();
            holdUpdates(paintHeld_);
        }
        return;  // asked once already: no loop with a manager that insists
    }
    const Qt::WindowStates stretched = Qt::WindowMaximized | Qt::WindowFullScreen;
    if (size() == minimumSize() && !(windowState() & stretched)) {
        if (!paintHeld_ && geometry() != kept_) {
            // Moved by the operator, or the first step of a manager's maximise (fluxbox moves,
            // then stretches): the place counts once the window has stayed there a moment.
            movedTo_ = geometry();
            moveSettle_.start(kMoveSettleMs);
        }
        return;
    }
    // Back where and as large as it was, not painted stretched meanwhile: updates wait until
    // the manager has done so, or has had its say.
    moveSettle_.stop();
    restoring_ = true;
    holdUpdates(true);
    if (windowState() & stretched) {
        setWindowState(windowState() & ~stretched);  // the manager is asked to take it back
    }
    setGeometry(keptGeometry());
    restoreWait_.start(kRestoreWaitMs);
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
    placed_ = corner + QPoint(centredFrame_.left(), centredFrame_.top());
    setGeometry(QRect(*placed_, size()));
}

void TForm::releasePaint() {
    const bool confirmed = !placed_ || !activatedOnce_ || confirmWaitOver_ ||
                           frame_->reported() == QRect(*placed_, size());
    if (paintHeld_ && frameKnown() && (activatedOnce_ || activationWaitOver_) && confirmed) {
        kept_ = keptGeometry();
        paintHeld_ = false;
        holdUpdates(restoring_);
    }
}

void TForm::keepPlace() {
    // Until the first paint the window is where centring put it: a manager's report of an older
    // place, still on its way, must not be sent back with a new size.
    if (paintHeld_ && placed_ && geometry().topLeft() != *placed_) {
        setGeometry(QRect(*placed_, size()));
    }
}

void TForm::holdUpdates(bool hold) {
    if (updatesEnabled() == hold) {
        setUpdatesEnabled(!hold);
    }
}

void TForm::resizeClient(const QSize& size) {
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(size);
    applyConstraints();
}
