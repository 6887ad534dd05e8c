#include "platform/components/placement.h"

#include <algorithm>
#include <array>
#include <sstream>

namespace kelvo {

namespace {

QSize extra(const QMargins& m) {
    return {m.left() + m.right(), m.top() + m.bottom()};
}

constexpr std::array<const char*, 8> kKindNames{"show",     "frame",   "locked",  "reported",
                                                "geometry", "stretch", "timeout", "answered"};
constexpr std::array<const char*, 3> kFrameNames{"unknown", "known", "none"};
constexpr std::array<const char*, 3> kTimerNames{"confirm", "restore", "settle"};

template <std::size_t N>
std::optional<int> indexOf(const std::array<const char*, N>& names, const std::string& word) {
    const auto it = std::find(names.begin(), names.end(), word);
    if (it == names.end()) {
        return std::nullopt;
    }
    return static_cast<int>(it - names.begin());
}

void put(std::ostream& out, const QRect& r) {
    out << ' ' << r.x() << ' ' << r.y() << ' ' << r.width() << ' ' << r.height();
}

void put(std::ostream& out, const QMargins& m) {
    out << ' ' << m.left() << ' ' << m.top() << ' ' << m.right() << ' ' << m.bottom();
}

bool get(std::istream& in, QRect& r) {
    int x, y, w, h;
    if (!(in >> x >> y >> w >> h)) {
        return false;
    }
    r = QRect(x, y, w, h);
    return true;
}

bool get(std::istream& in, QMargins& m) {
    int l, t, r, b;
    if (!(in >> l >> t >> r >> b)) {
        return false;
    }
    m = QMargins(l, t, r, b);
    return true;
}

}  // namespace

int Placement::duration(Timer timer) {
    switch (timer) {
        case Timer::Confirm:
            return kConfirmWaitMs;
        case Timer::Restore:
            return kRestoreWaitMs;
        case Timer::Settle:
            return kSettleMs;
    }
    return 0;
}

// One line per event: its kind, then its values in a fixed order (see parse).
std::string Placement::Event::text() const {
    std::ostringstream out;
    out << kKindNames[static_cast<int>(kind)];
    switch (kind) {
        case Kind::Show:
            put(out, rect);
            out << ' ' << size.width() << ' ' << size.height() << ' '
                << kFrameNames[static_cast<int>(frame)];
            put(out, margins);
            out << ' ' << (flag ? "centred" : "designed");
            break;
        case Kind::Frame:
            out << ' ' << kFrameNames[static_cast<int>(frame)];
            put(out, margins);
            if (flag) {
                out << " late";
            }
            break;
        case Kind::Locked:
            out << ' ' << size.width() << ' ' << size.height();
            break;
        case Kind::Reported:
            put(out, rect);
            break;
        case Kind::Geometry:
            put(out, rect);
            if (flag) {
                out << " stretched";
            }
            break;
        case Kind::Stretch:
        case Kind::Answered:
            break;
        case Kind::Timeout:
            out << ' ' << kTimerNames[static_cast<int>(timer)];
            break;
    }
    return out.str();
}

std::optional<Placement::Event> Placement::Event::parse(std::string_view line) {
    std::istringstream in{std::string(line)};
    std::string word;
    if (!(in >> word)) {
        return std::nullopt;
    }
    const auto kind = indexOf(kKindNames, word);
    if (!kind) {
        return std::nullopt;
    }
    Event e;
    e.kind = static_cast<Kind>(*kind);
    auto frameWord = [&]() {
        std::string f;
        in >> f;
        const auto i = indexOf(kFrameNames, f);
        e.frame = i ? static_cast<Frame>(*i) : Frame::Unknown;
        return i.has_value();
    };
    int w = 0;
    int h = 0;
    bool ok = true;
    switch (e.kind) {
        case Kind::Show:
            ok = get(in, e.rect) && (in >> w >> h) && frameWord() && get(in, e.margins) &&
                 (in >> word);
            e.size = QSize(w, h);
            e.flag = word == "centred";
            break;
        case Kind::Frame:
            ok = frameWord() && get(in, e.margins);
            e.flag = (in >> word) && word == "late";
            break;
        case Kind::Locked:
            ok = static_cast<bool>(in >> w >> h);
            e.size = QSize(w, h);
            break;
        case Kind::Reported:
            ok = get(in, e.rect);
            break;
        case Kind::Geometry:
            ok = get(in, e.rect);
            e.flag = (in >> word) && word == "stretched";
            break;
        case Kind::Stretch:
        case Kind::Answered:
            break;
        case Kind::Timeout: {
            ok = static_cast<bool>(in >> word);
            const auto t = indexOf(kTimerNames, word);
            ok = ok && t;
            e.timer = t ? static_cast<Timer>(*t) : Timer::Confirm;
            break;
        }
    }
    if (!ok) {
        return std::nullopt;
    }
    return e;
}

Placement::Actions Placement::handle(const Event& e) {
    switch (e.kind) {
        case Event::Kind::Show:
            return show(e);
        case Event::Kind::Frame:
            return frameStated(e);
        case Event::Kind::Locked:
            return lock(e.size);
        case Event::Kind::Reported:
            return reported(e.rect);
        case Event::Kind::Geometry:
            return geometry(e.rect, e.flag);
        case Event::Kind::Stretch: {
            Actions a;
            a.unstretch = locked();
            return a;
        }
        case Event::Kind::Timeout:
            return timeout(e.timer);
        case Event::Kind::Answered:
            return answered();
    }
    return {};
}

QSize Placement::client() const {
    return lockedOuter_ ? *lockedOuter_ - extra(margins_) : design_;
}

QRect Placement::placed() const {
    return {corner_ ? *corner_ : geometry_.topLeft(), client()};
}

void Placement::centre() {
    // By the size at the first showing: the lock changes only the size, never the corner.
    centredBy_ = margins_;
    const QSize outer = design_ + extra(margins_);
    const QPoint corner(screen_.x() + std::max(0, (screen_.width() - outer.width()) / 2),
                        screen_.y() + std::max(0, (screen_.height() - outer.height()) / 2));
    // The client's place: the manager puts the frame around it where it stands.
    corner_ = corner + QPoint(margins_.left(), margins_.top());
}

Placement::Actions Placement::show(const Event& e) {
    Actions a;
    if (stage_ != Stage::Hidden) {
        return a;
    }
    stage_ = Stage::Placing;
    screen_ = e.rect;
    design_ = e.size;
    geometry_.setSize(e.size);
    frame_ = e.frame;
    margins_ = e.frame == Frame::Known ? e.margins : QMargins();
    centred_ = e.flag;
    a.hold = true;
    if (centred_) {
        centre();
        a.place = placed();
    }
    // The frame is known before the window is mapped: the first activation and its resize run
    // inside the showing, so the window appears once, at its final place and size.
    a.activate = frame_ != Frame::Unknown;
    return a;
}

Placement::Actions Placement::frameStated(const Event& e) {
    Actions a;
    if (e.frame == Frame::Unknown) {
        return a;
    }
    const QMargins m = e.frame == Frame::Known ? e.margins : QMargins();
    const bool same = frame_ != Frame::Unknown && m == margins_;
    const QRect before = placed();
    frame_ = e.frame;
    margins_ = m;
    waitedOut_ = e.frame == Frame::None && e.flag;
    if (stage_ == Stage::Hidden) {
        return a;
    }
    if (stage_ == Stage::Placing && !locked()) {
        // The lock places the window, at its new size too.
        if (centred_ && m != centredBy_) {
            centre();
        }
        a.activate = true;
        return a;
    }
    if (lockedBlind_ && !corrected_ && e.frame == Frame::Known) {
        // Locked by a frame given up on: the first word the manager says locks again, the
        // client keeping its height as the lock had it, and puts the window where it belongs,
        // once, unless the operator has moved it meanwhile.
        corrected_ = true;
        lockedOuter_->setHeight(lockedOuter_->height() + extra(m).height());
        a.limits = lockedOuter_;
        if (centred_ && (stage_ == Stage::Placing || kept_ == before)) {
            centre();
            a.place = placed();
        }
        if (stage_ != Stage::Placing) {
            kept_ = a.place ? *a.place : QRect(kept_.topLeft(), client());
        }
        tryPaint(a);
        return a;
    }
    if (same) {
        return a;
    }
    // The outer limits stay and the client takes what the new frame leaves.
    a.relimit = true;
    if (stage_ == Stage::Placing) {
        if (centred_) {
            centre();
        }
        a.place = placed();
        tryPaint(a);
    } else {
        kept_ = QRect(kept_.topLeft(), client());
    }
    return a;
}

Placement::Actions Placement::lock(const QSize& client) {
    Actions a;
    if (stage_ != Stage::Placing || locked()) {
        return a;
    }
    lockedOuter_ = client + extra(margins_);
    lockedBlind_ = waitedOut_;
    a.place = placed();
    confirmWaitOver_ = false;
    a.start.push_back(Timer::Confirm);
    tryPaint(a);
    return a;
}

Placement::Actions Placement::reported(const QRect& client) {
    Actions a;
    report_ = client;
    if (stage_ == Stage::Placing && locked() && corner_ && client != placed() &&
        insisted_ < kInsistTimes) {
        ++insisted_;
        a.insist = placed();
        // A manager that took the client's place for its frame's (i3) is told the frame's.
        const QPoint frameCorner(margins_.left(), margins_.top());
        if (!frameCorner.isNull() && client.topLeft() - placed().topLeft() == frameCorner &&
            client.size() == placed().size()) {
            a.insist->translate(-frameCorner);
        }
    }
    tryPaint(a);
    return a;
}

void Placement::tryPaint(Actions& a) {
    if (stage_ != Stage::Placing || frame_ == Frame::Unknown || !locked()) {
        return;
    }
    if (corner_ && !confirmWaitOver_ && report_ != placed()) {
        return;
    }
    stage_ = Stage::Shown;
    kept_ = placed();
    a.hold = false;
    a.stop.push_back(Timer::Confirm);
}

Placement::Actions Placement::geometry(const QRect& client, bool stretched) {
    Actions a;
    geometry_ = client;
    if (!locked()) {
        return a;
    }
    const bool forced = stretched || client.size() != this->client();
    switch (stage_) {
        case Stage::Hidden:
            break;
        case Stage::Placing:
            if (forced && insisted_ < kInsistTimes) {
                ++insisted_;
                a.unstretch = stretched;
                a.place = placed();
            }
            break;
        case Stage::Shown:
            if (!forced) {
                // Just taken back, a move at the kept size is still the manager's (fluxbox has
                // been seen to put the window back in its corner after un-maximising it).
                if (client != kept_ && afterTakeBack_) {
                    afterTakeBack_ = false;
                    a.stop.push_back(Timer::Restore);
                    a.place = kept_;
                    break;
                }
                // Moved by the operator, or the first step of a manager's maximise (fluxbox
                // moves, then stretches): the place counts once the window stays there a moment.
                if (client != kept_) {
                    movedTo_ = client;
                    a.start.push_back(Timer::Settle);
                }
                break;
            }
            // Back where and as large as it was, not painted stretched meanwhile.
            stage_ = Stage::TakingBack;
            a.stop.push_back(Timer::Settle);
            a.hold = true;
            a.unstretch = stretched;
            a.place = kept_;
            a.start.push_back(Timer::Restore);
            break;
        case Stage::TakingBack:
            // Asked once already: no loop with a manager that insists.
            if (!forced && client == kept_) {
                stage_ = Stage::Shown;
                a.hold = false;
                // The restore wait starts again: until it is over, the manager may move it still.
                afterTakeBack_ = true;
                a.start.push_back(Timer::Restore);
            }
            break;
    }
    return a;
}

Placement::Actions Placement::timeout(Timer timer) {
    Actions a;
    switch (timer) {
        case Timer::Confirm:
            confirmWaitOver_ = true;
            tryPaint(a);
            break;
        case Timer::Restore:
            // The manager keeps its size: painting goes on at that size rather than never.
            if (stage_ == Stage::TakingBack) {
                stage_ = Stage::Shown;
                a.hold = false;
            }
            afterTakeBack_ = false;
            break;
        case Timer::Settle:
            // Only where it still stands: moved away and back again, it keeps its place.
            if (stage_ == Stage::Shown && geometry_ == movedTo_) {
                kept_ = movedTo_;
            }
            break;
    }
    return a;
}

Placement::Actions Placement::answered() {
    // A manager may keep its own place (weston), never the size asked: until it reports that
    // size, the word may be about something else (weston holds the drawing for its own repaints
    // too). A word before the lock is the lock's to forget, as the confirm wait is.
    if (!report_ || report_->size() != client()) {
        return {};
    }
    return timeout(Timer::Confirm);
}

}  // namespace kelvo
