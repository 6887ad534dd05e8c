#include "platform/components/form.h"

#include <algorithm>
#include <cstdio>

#include <QElapsedTimer>
#include <QExposeEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QWindow>

#include "platform/windowsystem/frameextents.h"
#include "platform/windowsystem/frameextentsfactory.h"

namespace {

TForm::FrameFollower& frameFollower() {
    static TForm::FrameFollower follower;
    return follower;
}
}  // namespace

void TForm::setFrameFollower(FrameFollower follower) {
    frameFollower() = std::move(follower);
}

TForm::TForm(QWidget* parent) : QWidget(parent) {
    constraints_.onChange = [this] {
        if (!gatheringLimits_) {
            applyConstraints();
        }
    };
    for (std::size_t i = 0; i < timers_.size(); ++i) {
        timers_[i].setSingleShot(true);
        connect(&timers_[i], &QTimer::timeout, this, [this, i] {
            kelvo::Placement::Event e;
            e.kind = kelvo::Placement::Event::Kind::Timeout;
            e.timer = static_cast<kelvo::Placement::Timer>(i);
            feed(e);
        });
    }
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

QSize TForm::frameExtra() const {
    const QMargins f = frame();
    return {f.left() + f.right(), f.top() + f.bottom()};
}

TForm::Limits TForm::limits() const {
    const QSize extra = frameExtra();
    auto limit = [](int outer, int frame, int none) { return outer > 0 ? outer - frame : none; };
    const QSize least(limit(constraints_.minWidth(), extra.width(), 0),
                      limit(constraints_.minHeight(), extra.height(), 0));
    const QSize most(limit(constraints_.maxWidth(), extra.width(), QWIDGETSIZE_MAX),
                     limit(constraints_.maxHeight(), extra.height(), QWIDGETSIZE_MAX));
    const QSize target(
        std::clamp(width(), least.width(), std::max(least.width(), most.width())),
        std::clamp(height(), least.height(), std::max(least.height(), most.height())));
    return {least, most, target};
}

void TForm::applyConstraints() {
    const Limits l = limits();
    if (borderStyle_ == bsSingle) {
        // A fixed frame cannot be sized by dragging: the size moves only when the program moves it.
        setFixedSize(l.target);
        return;
    }
    setMinimumSize(l.least);
    setMaximumSize(l.most);
    resize(l.target);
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
        // The first activation is the placement's to call, once the frame is known; any later
        // one is the operator's.
        if (placement_.locked()) {
            emit activated();
        }
    } else if (e->type() == QEvent::WindowStateChange) {
        followManager();
    }
    return QWidget::event(e);
}

// What the window system said, recorded when KELVO_PLACEMENT_LOG names a file: the lines replay
// in the placement's tests.
void TForm::feed(const kelvo::Placement::Event& e) {
    static std::FILE* record = [] {
        const QByteArray path = qgetenv("KELVO_PLACEMENT_LOG");
        return path.isEmpty() ? nullptr : std::fopen(path.constData(), "a");
    }();
    if (record) {
        // With the time since the showing, after a mark the replay does not read.
        static QElapsedTimer clock;
        if (!clock.isValid()) {
            clock.start();
        }
        std::fprintf(record, "%s # %lld ms\n", e.text().c_str(),
                     static_cast<long long>(clock.elapsed()));
        std::fflush(record);
    }
    perform(placement_.handle(e));
    if (frame_ && !placedTold_ && placement_.stage() != kelvo::Placement::Stage::Placing &&
        placement_.stage() != kelvo::Placement::Stage::Hidden) {
        placedTold_ = true;
        frame_->placed();
    }
}

// The frame as the window system has stated it so far, as the placement reads it.
kelvo::Placement::Event TForm::frameNews() const {
    kelvo::Placement::Event e;
    e.kind = kelvo::Placement::Event::Kind::Frame;
    if (!frame_ || frame_->known()) {
        const bool waitedOut = frame_ && frame_->waitedOut();
        e.frame = waitedOut ? kelvo::Placement::Frame::None : kelvo::Placement::Frame::Known;
        e.margins = frame_ ? frame_->margins() : QMargins();
        e.flag = waitedOut;
    }
    return e;
}

void TForm::feedReport() {
    kelvo::Placement::Event report;
    report.kind = kelvo::Placement::Event::Kind::Reported;
    report.rect = frame_ ? frame_->reported() : geometry();
    if (report.rect.isValid()) {  // none before the manager has mapped the window
        feed(report);
    }
}

void TForm::perform(const kelvo::Placement::Actions& a) {
    using Event = kelvo::Placement::Event;
    if (a.relimit) {
        applyConstraints();
    }
    if (a.limits) {
        constraints_.setMaxWidth(a.limits->width());
        constraints_.setMinWidth(a.limits->width());
        constraints_.setMaxHeight(a.limits->height());
        constraints_.setMinHeight(a.limits->height());
    }
    if (a.unstretch && frame_) {
        frame_->takeBackStretch();
    }
    if (a.place) {
        if (limitsGathered_) {
            // The lock's size comes with this place: the limits let both through at once, then
            // hold the window to its size.
            limitsGathered_ = false;
            setMaximumSize(maximumSize().expandedTo(a.place->size()));
            setMinimumSize(minimumSize().boundedTo(a.place->size()));
            place(*a.place);
            applyConstraints();
            followManager();
        } else {
            place(*a.place);
        }
    }
    if (a.insist && frame_) {
        frame_->insist(*a.insist);
    }
    for (const kelvo::Placement::Timer t : a.stop) {
        timers_[static_cast<std::size_t>(t)].stop();
    }
    for (const kelvo::Placement::Timer t : a.start) {
        timers_[static_cast<std::size_t>(t)].start(kelvo::Placement::duration(t));
    }
    if (a.hold) {
        holdUpdates(*a.hold);
    }
    if (a.activate) {
        // The activation sets the lock's limits one at a time. They are gathered and applied
        // with the place the lock brings, so that the manager is asked once to move and resize
        // the window, not once for each (fluxbox draws its frame anew for every request).
        gatheringLimits_ = true;
        emit activated();
        gatheringLimits_ = false;
        limitsGathered_ = true;
        Event locked;
        locked.kind = Event::Kind::Locked;
        locked.size = limits().target;
        feed(locked);
        if (limitsGathered_) {  // the lock placed nothing
            limitsGathered_ = false;
            applyConstraints();
        }
        feedReport();
    }
}

void TForm::place(const QRect& client) {
    if (frame_) {
        frame_->place(client);
    } else {
        setGeometry(client);
    }
}

void TForm::frameChanged() {
    feed(frameNews());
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
    using Event = kelvo::Placement::Event;
    if (isWindow()) {
        if (windowHandle()) {
            windowHandle()->installEventFilter(this);
        }
        frame_ = frameFollower() ? frameFollower()(this) : kelvo::FrameExtentsFactory::follow(this);
        connect(frame_, &kelvo::FrameExtents::changed, this, &TForm::frameChanged);
        connect(frame_, &kelvo::FrameExtents::moved, this, &TForm::feedReport);
        connect(frame_, &kelvo::FrameExtents::answered, this, [this] {
            Event answered;
            answered.kind = Event::Kind::Answered;
            feed(answered);
        });
        connect(frame_, &kelvo::FrameExtents::stretched, this, [this] {
            Event stretch;
            stretch.kind = Event::Kind::Stretch;
            feed(stretch);
        });
    }
    applyConstraints();
    Event show = frameNews();
    show.kind = Event::Kind::Show;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        show.rect = screen->geometry();
    }
    show.size = size();
    show.flag = position_ == poScreenCenter && show.rect.isValid();
    feed(show);
    // A new window takes the keyboard, with or without a window manager to hand it over.
    activateWindow();
}

void TForm::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    followManager();
}

void TForm::moveEvent(QMoveEvent* e) {
    QWidget::moveEvent(e);
    followManager();
}

void TForm::followManager() {
    // Only a fixed frame keeps its size whatever a manager that ignores the limits does to it.
    if (!shown_ || !isWindow() || borderStyle_ != bsSingle || minimumSize() != maximumSize()) {
        return;
    }
    kelvo::Placement::Event e;
    e.kind = kelvo::Placement::Event::Kind::Geometry;
    e.rect = geometry();
    e.flag = bool(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
    feed(e);
}

void TForm::holdUpdates(bool hold) {
    if (updatesEnabled() == hold) {
        setUpdatesEnabled(!hold);
    }
    if (!hold && exposeHeld_ && windowHandle()) {
        exposeHeld_ = false;
        QExposeEvent expose(QRegion(QRect(QPoint(), size())));
        QCoreApplication::sendEvent(windowHandle(), &expose);
    }
}

bool TForm::eventFilter(QObject* watched, QEvent* e) {
    // Qt answers an exposure by showing its backing store, painted or not: while painting is
    // held the exposure waits, and comes once painting may start.
    if (e->type() == QEvent::Expose && watched == windowHandle() && !updatesEnabled()) {
        exposeHeld_ = true;
        return true;
    }
    return QWidget::eventFilter(watched, e);
}

void TForm::resizeClient(const QSize& size) {
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(size);
    applyConstraints();
}
