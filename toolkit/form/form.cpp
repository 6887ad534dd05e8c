#include "toolkit/form/form.h"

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

#include "toolkit/windowsystem/framefollower.h"
#include "toolkit/windowsystem/framefollowerfactory.h"

namespace {

TForm::FollowerMaker& followerMaker() {
    static TForm::FollowerMaker maker;
    return maker;
}
}  // namespace

void TForm::setFollowerMaker(FollowerMaker maker) {
    followerMaker() = std::move(maker);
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
            feed(kelvo::Placement::Timeout{static_cast<kelvo::Placement::Timer>(i)});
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
// in the placement's tests. An event that comes while the actions of another are carried out
// (a resize they cause, the lock they run) waits until they are all done.
void TForm::feed(const kelvo::Placement::Event& e) {
    pending_.push_back(e);
    if (feeding_) {
        return;
    }
    feeding_ = true;
    while (!pending_.empty()) {
        const kelvo::Placement::Event next = pending_.front();
        pending_.pop_front();
        handle(next);
    }
    feeding_ = false;
}

void TForm::handle(const kelvo::Placement::Event& e) {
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
        std::fprintf(record, "%s # %lld ms\n", kelvo::Placement::text(e).c_str(),
                     static_cast<long long>(clock.elapsed()));
        std::fflush(record);
    }
    perform(placement_.handle(e));
    if (std::holds_alternative<kelvo::Placement::Locked>(e)) {
        if (limitsGathered_) {  // the lock placed nothing
            limitsGathered_ = false;
            applyConstraints();
        }
        feedReport();  // where the window stands once the lock has placed it
    }
    if (frame_ && !placedTold_ && placement_.stage() != kelvo::Placement::Stage::Placing &&
        placement_.stage() != kelvo::Placement::Stage::Hidden) {
        placedTold_ = true;
        frame_->placed();
    }
}

// The frame as the window system has stated it so far, as the placement reads it.
kelvo::Placement::FrameNews TForm::frameNews() const {
    using Frame = kelvo::Placement::Frame;
    if (!frame_) {
        return {Frame::Known, {}};
    }
    if (frame_->known()) {
        return {frame_->waitedOut() ? Frame::GivenUp : Frame::Known, frame_->margins()};
    }
    if (const std::optional<QMargins> predicted = frame_->predicted()) {
        return {Frame::Predicted, *predicted};
    }
    return {Frame::Unknown, {}};
}

void TForm::feedReport() {
    const QRect client = frame_ ? frame_->reported() : geometry();
    if (client.isValid()) {  // none before the manager has mapped the window
        feed(kelvo::Placement::Reported{client});
    }
}

void TForm::perform(const kelvo::Placement::Actions& a) {
    if (a.relimit) {
        applyConstraints();
    }
    if (a.limits) {
        // All four at once: one at a time, the window would take a size between the old lock
        // and the new for a moment.
        gatheringLimits_ = true;
        constraints_.setMaxWidth(a.limits->width());
        constraints_.setMinWidth(a.limits->width());
        constraints_.setMaxHeight(a.limits->height());
        constraints_.setMinHeight(a.limits->height());
        gatheringLimits_ = false;
        applyConstraints();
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
        feed(kelvo::Placement::Locked{limits().target});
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
    feed(kelvo::Placement::FrameStated{frameNews()});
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

void TForm::setVisible(bool visible) {
    showWanted_ = visible;
    if (visible && !shown_ && isWindow() && !frame_) {
        followFrame();
    }
    // A window system that must hear from the manager before the map shows the window once it
    // has: the showing comes back here then.
    if (visible && frame_ && !shown_ && !frame_->readyToMap()) {
        return;
    }
    const bool first = visible && frame_ && !shown_;
    if (first) {
        frame_->mapAsking();
    }
    QWidget::setVisible(visible);
    if (first) {
        frame_->mapAsked();
    }
}

void TForm::followFrame() {
    create();  // the follower reads and asks about the native window before it is mapped
    // Before the follower's own: a filter installed later sees the exposure first.
    windowHandle()->installEventFilter(this);
    frame_ = followerMaker() ? followerMaker()(this) : kelvo::FrameFollowerFactory::follow(this);
    connect(frame_, &kelvo::FrameFollower::readyToMapChanged, this, [this] {
        if (showWanted_ && !shown_) {
            setVisible(true);
        }
    });
    connect(frame_, &kelvo::FrameFollower::changed, this, &TForm::frameChanged);
    connect(frame_, &kelvo::FrameFollower::moved, this, &TForm::feedReport);
    connect(frame_, &kelvo::FrameFollower::answered, this,
            [this] { feed(kelvo::Placement::Answered{}); });
    connect(frame_, &kelvo::FrameFollower::stretched, this,
            [this] { feed(kelvo::Placement::Stretch{}); });
}

void TForm::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (shown_ || e->spontaneous()) {
        return;
    }
    shown_ = true;
    applyConstraints();
    kelvo::Placement::Show show;
    show.frame = frameNews();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        show.screen = screen->geometry();
    }
    show.client = size();
    show.centred = position_ == poScreenCenter && show.screen.isValid();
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
    feed(kelvo::Placement::Geometry{
        geometry(), bool(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))});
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
