#include "toolkit/form/placement.h"

#include <algorithm>
#include <array>
#include <sstream>
#include <variant>

namespace kelvo {

namespace {

QSize extra(const QMargins& m) {
    return {m.left() + m.right(), m.top() + m.bottom()};
}

constexpr std::array<const char*, 8> kKindNames{"show",     "frame",   "locked",  "reported",
                                                "geometry", "stretch", "timeout", "answered"};
constexpr std::array<const char*, 5> kFrameNames{"unknown", "predicted", "known", "none",
                                                 "givenup"};
constexpr std::array<const char*, 3> kTimerNames{"confirm", "restore", "settle"};

static_assert(std::variant_size_v<Placement::Event> == kKindNames.size(),
              "a name for each kind of event, in the variant's order");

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

void put(std::ostream& out, const QSize& s) {
    out << ' ' << s.width() << ' ' << s.height();
}

void put(std::ostream& out, const Placement::FrameNews& f) {
    const QMargins& m = f.margins;
    out << ' ' << kFrameNames[static_cast<int>(f.state)] << ' ' << m.left() << ' ' << m.top() << ' '
        << m.right() << ' ' << m.bottom();
}

bool get(std::istream& in, QRect& r) {
    int x, y, w, h;
    if (!(in >> x >> y >> w >> h)) {
        return false;
    }
    r = QRect(x, y, w, h);
    return true;
}

bool get(std::istream& in, QSize& s) {
    int w, h;
    if (!(in >> w >> h)) {
        return false;
    }
    s = QSize(w, h);
    return true;
}

bool get(std::istream& in, Placement::FrameNews& f) {
    std::string word;
    int l, t, r, b;
    if (!(in >> word >> l >> t >> r >> b)) {
        return false;
    }
    const auto state = indexOf(kFrameNames, word);
    if (!state) {
        return false;
    }
    f = {static_cast<Placement::Frame>(*state), QMargins(l, t, r, b)};
    return true;
}

// The one word a line may end with: whether it is there.
bool flagged(std::istream& in, const char* word) {
    std::string w;
    return (in >> w) && w == word;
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

std::string Placement::text(const Event& e) {
    std::ostringstream out;
    out << kKindNames[e.index()];
    if (const auto* show = std::get_if<Show>(&e)) {
        put(out, show->screen);
        put(out, show->client);
        put(out, show->frame);
        out << ' ' << (show->centred ? "centred" : "designed");
    } else if (const auto* frame = std::get_if<FrameStated>(&e)) {
        put(out, frame->frame);
    } else if (const auto* locked = std::get_if<Locked>(&e)) {
        put(out, locked->client);
    } else if (const auto* report = std::get_if<Reported>(&e)) {
        put(out, report->client);
    } else if (const auto* geometry = std::get_if<Geometry>(&e)) {
        put(out, geometry->client);
        if (geometry->stretched) {
            out << " stretched";
        }
    } else if (const auto* timeout = std::get_if<Timeout>(&e)) {
        out << ' ' << kTimerNames[static_cast<int>(timeout->timer)];
    }
    return out.str();
}

std::optional<Placement::Event> Placement::parse(std::string_view line) {
    std::istringstream in{std::string(line)};
    std::string word;
    if (!(in >> word)) {
        return std::nullopt;
    }
    const auto kind = indexOf(kKindNames, word);
    if (!kind) {
        return std::nullopt;
    }
    bool ok = true;
    Event e;
    // By the kind's place in the variant, as kKindNames lists them.
    switch (*kind) {
        case 0: {
            Show show;
            ok = get(in, show.screen) && get(in, show.client) && get(in, show.frame) &&
                 (in >> word) && (word == "centred" || word == "designed");
            show.centred = word == "centred";
            e = show;
            break;
        }
        case 1: {
            FrameStated frame;
            ok = get(in, frame.frame);
            e = frame;
            break;
        }
        case 2: {
            Locked locked;
            ok = get(in, locked.client);
            e = locked;
            break;
        }
        case 3: {
            Reported report;
            ok = get(in, report.client);
            e = report;
            break;
        }
        case 4: {
            Geometry geometry;
            ok = get(in, geometry.client);
            geometry.stretched = ok && flagged(in, "stretched");
            e = geometry;
            break;
        }
        case 5:
            e = Stretch{};
            break;
        case 6: {
            const auto timer = (in >> word) ? indexOf(kTimerNames, word) : std::nullopt;
            ok = timer.has_value();
            e = Timeout{timer ? static_cast<Timer>(*timer) : Timer::Confirm};
            break;
        }
        default:
            e = Answered{};
            break;
    }
    if (!ok) {
        return std::nullopt;
    }
    return e;
}

Placement::Actions Placement::handle(const Event& e) {
    if (const auto* show = std::get_if<Show>(&e)) {
        return this->show(*show);
    }
    if (const auto* frame = std::get_if<FrameStated>(&e)) {
        return frameStated(frame->frame);
    }
    if (const auto* locked = std::get_if<Locked>(&e)) {
        return lock(locked->client);
    }
    if (const auto* report = std::get_if<Reported>(&e)) {
        return reported(report->client);
    }
    if (const auto* geometry = std::get_if<Geometry>(&e)) {
        return this->geometry(*geometry);
    }
    if (std::holds_alternative<Stretch>(e)) {
        Actions a;
        a.unstretch = locked();
        return a;
    }
    if (const auto* timeout = std::get_if<Timeout>(&e)) {
        return this->timeout(timeout->timer);
    }
    return answered();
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

Placement::Actions Placement::show(const Show& e) {
    Actions a;
    if (stage_ != Stage::Hidden) {
        return a;
    }
    stage_ = Stage::Placing;
    screen_ = e.screen;
    design_ = e.client;
    geometry_.setSize(e.client);
    frame_ = e.frame.state;
    margins_ = frame_ == Frame::Unknown || frame_ == Frame::None ? QMargins() : e.frame.margins;
    centred_ = e.centred;
    a.hold = true;
    if (centred_) {
        centre();
        a.place = placed();
    }
    // A frame known or predicted before the window is mapped: the first activation and its
    // resize run inside the showing, so the window appears once, at its final place and size.
    a.activate = frame_ != Frame::Unknown;
    return a;
}

Placement::Actions Placement::frameStated(const FrameNews& news) {
    Actions a;
    if (news.state == Frame::Unknown || news.state == Frame::Predicted) {
        return a;  // a prediction counts only at the showing, before anything is placed
    }
    if (news.state == Frame::GivenUp) {
        // The wait is over: a prediction stands, or no frame at all, until a later word.
        if (frame_ != Frame::Unknown && frame_ != Frame::Predicted) {
            return a;
        }
        const bool wasUnknown = frame_ == Frame::Unknown;
        if (wasUnknown) {
            margins_ = QMargins();
        }
        frame_ = Frame::GivenUp;
        if (stage_ == Stage::Placing && !locked()) {
            if (centred_ && margins_ != centredBy_) {
                centre();
            }
            a.activate = true;
            return a;
        }
        tryPaint(a);
        return a;
    }
    // The frame of a window the manager has stretched is another than its own (fluxbox draws
    // no sides around a maximised window): it changes nothing of the lock.
    if (stretchSpell_) {
        return a;
    }
    const QMargins m = news.state == Frame::Known ? news.margins : QMargins();
    const QRect before = placed();
    const bool unsaid = frame_ == Frame::Predicted || frame_ == Frame::GivenUp;
    if (lockedUnsaid_ && !corrected_ && unsaid) {
        return correctLock({news.state, m}, before);
    }
    const bool same = frame_ != Frame::Unknown && m == margins_;
    frame_ = news.state;
    margins_ = m;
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

Placement::Actions Placement::correctLock(const FrameNews& news, const QRect& before) {
    // The first word after a lock made without it: the prediction confirmed changes nothing;
    // otherwise the window is locked anew, the client keeping the height the lock gave it, and
    // put where it belongs, once, unless the operator has moved it meanwhile.
    Actions a;
    corrected_ = true;
    const QMargins old = margins_;
    if (stage_ == Stage::Placing) {
        // The manager has just placed the window: its report is waited for afresh.
        confirmWaitOver_ = false;
        a.start.push_back(Timer::Confirm);
    }
    frame_ = news.state;
    margins_ = news.margins;
    if (news.margins != old) {
        lockedOuter_->setHeight(lockedOuter_->height() - extra(old).height() +
                                extra(news.margins).height());
        a.limits = lockedOuter_;
        // Sides as predicted leave the client's size as it is, and a manager that centred the
        // frame itself has it in place already.
        const bool resized = extra(news.margins).width() != extra(old).width();
        if (centred_ && (stage_ == Stage::Placing || kept_ == before)) {
            centre();
            if (resized || stage_ != Stage::Placing) {
                a.place = placed();
            }
        }
        if (stage_ != Stage::Placing) {
            kept_ = a.place ? *a.place : QRect(kept_.topLeft(), client());
        }
    }
    tryPaint(a);
    return a;
}

Placement::Actions Placement::lock(const QSize& client) {
    Actions a;
    if (stage_ != Stage::Placing || locked()) {
        return a;
    }
    lockedOuter_ = client + extra(margins_);
    lockedUnsaid_ = frame_ == Frame::Predicted || frame_ == Frame::GivenUp;
    a.place = placed();
    confirmWaitOver_ = false;
    a.start.push_back(Timer::Confirm);
    tryPaint(a);
    return a;
}

Placement::Actions Placement::reported(const QRect& client) {
    Actions a;
    report_ = client;
    tryPaint(a);
    return a;
}

void Placement::tryPaint(Actions& a) {
    // A predicted frame is painted in only once the manager confirms it, or the wait for its
    // word is over.
    if (stage_ != Stage::Placing || frame_ == Frame::Unknown || frame_ == Frame::Predicted ||
        !locked()) {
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

Placement::Actions Placement::geometry(const Geometry& e) {
    const QRect& client = e.client;
    const bool stretched = e.stretched;
    Actions a;
    geometry_ = client;
    if (!locked()) {
        return a;
    }
    const bool forced = stretched || client.size() != this->client();
    switch (stage_) {
        case Stage::Hidden:
        case Stage::Placing:
            break;
        case Stage::Shown:
            if (!forced) {
                // Just taken back, a move at the kept size is still the manager's (fluxbox has
                // been seen to put the window back in its corner after un-maximising it).
                if (client != kept_ && afterTakeBack_ && !movedBack_) {
                    movedBack_ = true;
                    stage_ = Stage::TakingBack;
                    a.hold = true;  // not painted in the corner meanwhile
                    a.place = kept_;
                    a.start.push_back(Timer::Restore);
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
            stretchSpell_ = true;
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
                a.start.push_back(Timer::Restore);  // the spell ends once a wait passes quietly
            } else {
                stretchSpell_ = false;
                movedBack_ = false;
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
    // What the manager reported stands (weston keeps its own place). A word before the lock is
    // the lock's to forget, as the confirm wait is.
    return timeout(Timer::Confirm);
}

}  // namespace kelvo
