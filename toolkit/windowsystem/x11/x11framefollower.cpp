#include "toolkit/windowsystem/x11/x11framefollower.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace kelvo {

namespace {

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

enum Atom {
    kSupported,
    kCheck,
    kExtents,
    kRequest,
    kAllowCommits,
    kClientList,
    kState,
    kMaximisedVert,
    kMaximisedHorz,
    kFullScreen,
    kType,
    kTypeNormal,
    kAtoms
};
constexpr std::array<const char*, kAtoms> kAtomNames{"_NET_SUPPORTED",
                                                     "_NET_SUPPORTING_WM_CHECK",
                                                     "_NET_FRAME_EXTENTS",
                                                     "_NET_REQUEST_FRAME_EXTENTS",
                                                     "_XWAYLAND_ALLOW_COMMITS",
                                                     "_NET_CLIENT_LIST",
                                                     "_NET_WM_STATE",
                                                     "_NET_WM_STATE_MAXIMIZED_VERT",
                                                     "_NET_WM_STATE_MAXIMIZED_HORZ",
                                                     "_NET_WM_STATE_FULLSCREEN",
                                                     "_NET_WM_WINDOW_TYPE",
                                                     "_NET_WM_WINDOW_TYPE_NORMAL"};
static_assert(kAtoms == X11FrameFollower::kAtomCount);

Reply<xcb_get_property_reply_t> reply(xcb_connection_t* c, xcb_get_property_cookie_t cookie) {
    return {xcb_get_property_reply(c, cookie, nullptr), &std::free};
}

bool lists(const xcb_get_property_reply_t* r, xcb_atom_t atom) {
    if (!r || r->format != 32) {
        return false;
    }
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(r));
    const int n = xcb_get_property_value_length(r) / 4;
    for (int i = 0; i < n; ++i) {
        if (atoms[i] == atom) {
            return true;
        }
    }
    return false;
}

// Left, right, top, bottom as the property holds them; none unless all four are there.
bool extentsOf(const xcb_get_property_reply_t* r, QMargins* frame) {
    if (!r || r->format != 32 || xcb_get_property_value_length(r) != 16) {
        return false;
    }
    const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(r));
    *frame = QMargins(static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]),
                      static_cast<int>(v[3]));
    return true;
}

}  // namespace

X11FrameFollower::X11FrameFollower(QWidget* window) : FrameFollower(window) {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    connection_ = x11 ? x11->connection() : nullptr;
    window_ = static_cast<uint32_t>(window->winId());
    latest_ = window->geometry();
    if (!connection_ || window_ == 0) {
        known_ = true;
        return;
    }
    QCoreApplication::instance()->installNativeEventFilter(this);
    xcb_connection_t* c = connection_;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    // Every question is sent before any answer is read: two round trips in all.
    std::array<xcb_intern_atom_cookie_t, kAtoms> atomCookies{};
    for (int i = 0; i < kAtoms; ++i) {
        // Xwayland's own atom exists only where Xwayland runs.
        const uint8_t onlyIfExists = i == kAllowCommits;
        atomCookies[i] = xcb_intern_atom(
            c, onlyIfExists, static_cast<uint16_t>(std::strlen(kAtomNames[i])), kAtomNames[i]);
    }
    for (int i = 0; i < kAtoms; ++i) {
        const Reply<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(c, atomCookies[i], nullptr),
                                               &std::free);
        atoms_[i] = r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
    }
    extentsAtom_ = atoms_[kExtents];
    commitsAtom_ = atoms_[kAllowCommits];
    const auto checkCookie = xcb_get_property(c, 0, root, atoms_[kCheck], XCB_ATOM_WINDOW, 0, 1);
    const auto supportedCookie =
        xcb_get_property(c, 0, root, atoms_[kSupported], XCB_ATOM_ATOM, 0, 4096);
    const auto extentsCookie =
        xcb_get_property(c, 0, window_, extentsAtom_, XCB_ATOM_CARDINAL, 0, 4);
    const auto geometryCookie = xcb_get_geometry(c, window_);
    const auto check = reply(c, checkCookie);
    const auto supported = reply(c, supportedCookie);
    const auto extents = reply(c, extentsCookie);
    const Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(c, geometryCookie, nullptr), &std::free);
    QMargins frame;
    if (extentsOf(extents.get(), &frame)) {
        settle(frame);
        return;
    }
    // With no manager there is no frame to allow for.
    if (!check || xcb_get_property_value_length(check.get()) != 4) {
        known_ = true;
        return;
    }
    // Every manager is asked, whatever it lists: i3 lists neither the request nor the extents,
    // yet answers at once. The answer is a property of the window, like the extents published
    // after framing, and comes before the manager maps the window, if at all. Asking only those
    // that list it, i3's wm test finds the window locked and centred without its frame.
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window_;
    message.type = atoms_[kRequest];
    xcb_send_event(c, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    publishes_ = lists(supported.get(), extentsAtom_);
    // Where the manager may answer (it lists the request, or lists no extents to publish later),
    // the map waits until the manager has handled the request, so that the window is mapped
    // knowing its frame (fluxbox lists the request but never answers; kwin lists only the
    // extents). The border the window takes meanwhile tells when the manager has got that far.
    // Without the wait openbox and i3 first map the frame off its end (wm tests; slowanswer).
    if ((lists(supported.get(), atoms_[kRequest]) || !publishes_) && geometry) {
        beforeMark_ = QRect(geometry->x, geometry->y, geometry->width, geometry->height);
        awaiting_ = true;
        setBorder(kMarkBorder);
        answerWait_.setSingleShot(true);
        connect(&answerWait_, &QTimer::timeout, this, &X11FrameFollower::answerHandled);
        answerWait_.start(kAnswerWaitMs);
    } else {
        xcb_flush(c);
    }
    if (publishes_) {
        // A manager that publishes only after the map: the frame it gives the windows already
        // on the screen is the likely one, until it says.
        if (!awaiting_) {
            predicted_ = predictFromScreen();
        }
        wait_.setSingleShot(true);
        connect(&wait_, &QTimer::timeout, this,
                [this] { settle(predicted_.value_or(QMargins()), true); });
        wait_.start(kWaitMs);
    }
    // Otherwise a manager that said nothing by the time it maps the window says nothing.
}

std::optional<QMargins> X11FrameFollower::predictFromScreen() const {
    xcb_connection_t* c = connection_;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const auto list =
        reply(c, xcb_get_property(c, 0, root, atoms_[kClientList], XCB_ATOM_WINDOW, 0, 1024));
    if (!list || list->format != 32) {
        return std::nullopt;
    }
    const auto* windows = static_cast<const xcb_window_t*>(xcb_get_property_value(list.get()));
    const int count = xcb_get_property_value_length(list.get()) / 4;
    struct Asked {
        xcb_get_property_cookie_t extents, state, type;
    };
    // The newest first: the list runs in the order the windows were mapped.
    std::vector<Asked> asked;
    for (int i = count - 1; i >= 0 && count - i <= kPredictFrom; --i) {
        asked.push_back({xcb_get_property(c, 0, windows[i], extentsAtom_, XCB_ATOM_CARDINAL, 0, 4),
                         xcb_get_property(c, 0, windows[i], atoms_[kState], XCB_ATOM_ATOM, 0, 64),
                         xcb_get_property(c, 0, windows[i], atoms_[kType], XCB_ATOM_ATOM, 0, 64)});
    }
    std::optional<QMargins> found;
    for (const Asked& a : asked) {
        const auto extents = reply(c, a.extents);
        const auto state = reply(c, a.state);
        const auto type = reply(c, a.type);
        // A maximised or full-screen window's frame is another than a window of fixed size gets
        // (fluxbox draws no sides around a maximised one), and so is a dock's or a dialog's.
        const bool stretched = lists(state.get(), atoms_[kMaximisedVert]) ||
                               lists(state.get(), atoms_[kMaximisedHorz]) ||
                               lists(state.get(), atoms_[kFullScreen]);
        const bool normal = !type || xcb_get_property_value_length(type.get()) == 0 ||
                            lists(type.get(), atoms_[kTypeNormal]);
        QMargins frame;
        if (!found && !stretched && normal && extentsOf(extents.get(), &frame)) {
            found = frame;
        }
    }
    return found;
}

void X11FrameFollower::answerHandled() {
    if (!awaiting_) {
        return;
    }
    awaiting_ = false;
    answerWait_.stop();
    // Before the map, so the manager maps the window as Qt made it; left on, the window of a
    // manager that keeps a client's border stands a pixel off (silent.depth24, slowanswer).
    setBorder(0);
    if (!known_ && publishes_) {
        predicted_ = predictFromScreen();
    }
    // Not from inside the event being filtered: the showing maps the window.
    QMetaObject::invokeMethod(
        this, [this] { emit readyToMapChanged(); }, Qt::QueuedConnection);
}

void X11FrameFollower::mapAsking() {
    // The manager must read the centre gravity with the map, and Qt writes its own gravity with
    // the map request: the server is held for other clients until both are in (a fluxbox that
    // read the hints in between put the frame a title bar too high, and nothing moved it after).
    if (connection_ && !known_ && predicted_) {
        xcb_grab_server(connection_);
        grabbed_ = true;
    }
}

void X11FrameFollower::mapAsked() {
    if (connection_ && centreAsked_) {
        centreAsked_ = false;
        writeCentreGravity();
    }
    if (grabbed_) {
        grabbed_ = false;
        xcb_ungrab_server(connection_);
    }
    if (connection_) {
        xcb_flush(connection_);
    }
}

void X11FrameFollower::writeCentreGravity() {
    // The manager is to centre the frame on the client's centre, which holds whatever height its
    // title bar turns out to have.
    const auto r =
        reply(connection_, xcb_get_property(connection_, 0, window_, XCB_ATOM_WM_NORMAL_HINTS,
                                            XCB_ATOM_WM_SIZE_HINTS, 0, kHintWords));
    if (!r || r->format != 32 || xcb_get_property_value_length(r.get()) != 4 * kHintWords) {
        return;
    }
    std::array<uint32_t, kHintWords> hints{};
    std::memcpy(hints.data(), xcb_get_property_value(r.get()), sizeof hints);
    hints[0] |= kGravityFlag;
    hints[kHintWords - 1] = XCB_GRAVITY_CENTER;
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NORMAL_HINTS,
                        XCB_ATOM_WM_SIZE_HINTS, 32, kHintWords, hints.data());
}

void X11FrameFollower::setBorder(uint32_t width) {
    xcb_configure_window(connection_, window_, XCB_CONFIG_WINDOW_BORDER_WIDTH, &width);
    xcb_flush(connection_);
}

X11FrameFollower::~X11FrameFollower() {
    if (QCoreApplication::instance()) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
}

bool X11FrameFollower::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* e = static_cast<const xcb_generic_event_t*>(message);
    if ((e->response_type & 0x7f) == XCB_CONFIGURE_NOTIFY) {
        const auto* c = static_cast<const xcb_configure_notify_event_t*>(message);
        // Handled: the border passed on, or the window configured otherwise in its stead
        // (weston puts a window it has not mapped yet at its own place, with no border).
        if (awaiting_ && c->window == window_ && c->event == window_ &&
            (c->border_width == kMarkBorder ||
             QRect(c->x, c->y, c->width, c->height) != beforeMark_)) {
            answerHandled();
        }
        // Reports count from the map until the window is placed.
        if (c->window == window_ && c->event == window_ && mapped_ && following_) {
            // Whoever tells, the server says where the window is now: the server's own reports
            // are inside the frame. Taking the manager's reports as they stand (fluxbox's was seen
            // to run ahead of the window) fails no test, idle or loaded: one way for both.
            const QRect now = onServer();
            if (now != latest_) {
                latest_ = now;
                reportIfMapped();
            }
        }
    } else if ((e->response_type & 0x7f) == XCB_MAP_NOTIFY) {
        const auto* m = static_cast<const xcb_map_notify_event_t*>(message);
        // The manager handled the request before the map it was sent ahead of.
        if (m->window == window_ && m->event == window_ && !mapped_) {
            mapped_ = true;
            if (pending_) {
                QMetaObject::invokeMethod(
                    this, [this, client = *pending_] { place(client); }, Qt::QueuedConnection);
                pending_.reset();
            }
            const bool fromTreeNow = !known_ && !publishes_;
            if (fromTreeNow || commitsAtom_ != XCB_ATOM_NONE) {
                wrapper_ = findWrapper();
            }
            if (wrapper_ != 0 && commitsAtom_ != XCB_ATOM_NONE) {
                const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
                xcb_change_window_attributes(connection_, wrapper_, XCB_CW_EVENT_MASK, &mask);
            }
            // Reports before the map echo what the program asked; the manager's own start here.
            latest_ = onServer();
            if (fromTreeNow) {
                settle(fromTree());
            }
            reportIfMapped();
        }
    } else if ((e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
        const auto* p = static_cast<const xcb_property_notify_event_t*>(message);
        if (p->window == window_ && p->atom == extentsAtom_ && p->state == XCB_PROPERTY_NEW_VALUE) {
            readExtents();
        } else if (p->window == wrapper_ && p->atom == commitsAtom_ && answerMark_ &&
                   static_cast<int32_t>(e->full_sequence - *answerMark_) >= 0) {
            commitsChanged();
        }
    }
    return false;  // Qt reads the property change too
}

void X11FrameFollower::place(const QRect& client) {
    // Before the map the window asks for its frame's place (north-west gravity), which ICCCM's
    // managers and i3 alike read at the map; a manager behind on a loaded machine reads it only
    // when it takes the window, so a later place waits for that.
    // Without the frame's place i3 first maps the frame at the client's (wm test i3's first map);
    // without the later place waiting, slowmanager's frame is first put elsewhere.
    QWindow* handle = window()->windowHandle();
    if (connection_ && handle && handle->isVisible() && framePlaced_ && !mapped_) {
        pending_ = client;
        return;
    }
    if (connection_ && handle && !handle->isVisible() && !known_ && predicted_) {
        window()->setGeometry(QRect(centredCorner(client, *predicted_), client.size()));
        centreAsked_ = true;
        framePlaced_ = true;
        return;
    }
    if (!connection_ || !handle || handle->isVisible() || !known_ || margins_.isNull()) {
        FrameFollower::place(client);
        if (connection_ && mapped_) {
            markRequest();
        }
        return;
    }
    const QRect frame(client.topLeft() - QPoint(margins_.left(), margins_.top()), client.size());
    window()->setGeometry(frame);  // so that the showing finds the window where it stands
    handle->setFramePosition(frame.topLeft());
    framePlaced_ = true;
}

QPoint X11FrameFollower::centredCorner(const QRect& client, const QMargins& frame) {
    // The manager puts the frame's centre on the client's: the client asks to stand half the
    // frame in from the frame's corner, a half pixel rounded up as kwin rounds it.
    const QPoint corner = client.topLeft() - QPoint(frame.left(), frame.top());
    return corner +
           QPoint((frame.left() + frame.right() + 1) / 2, (frame.top() + frame.bottom() + 1) / 2);
}

QRect X11FrameFollower::onServer() const {
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    const auto placeCookie = xcb_translate_coordinates(connection_, window_, root, 0, 0);
    const auto sizeCookie = xcb_get_geometry(connection_, window_);
    const Reply<xcb_translate_coordinates_reply_t> place(
        xcb_translate_coordinates_reply(connection_, placeCookie, nullptr), &std::free);
    const Reply<xcb_get_geometry_reply_t> size(
        xcb_get_geometry_reply(connection_, sizeCookie, nullptr), &std::free);
    if (!place || !size) {
        return latest_;
    }
    return {QPoint(place->dst_x, place->dst_y), QSize(size->width, size->height)};
}

void X11FrameFollower::placed() {
    following_ = false;  // each report costs two round trips to the server: no more of them
    answerMark_.reset();
}

void X11FrameFollower::markRequest() {
    // Events the server makes after this request carry its number or a later one, and so come
    // after the manager was given the place just asked.
    if (following_ && wrapper_ != 0 && commitsAtom_ != XCB_ATOM_NONE) {
        answerMark_ = xcb_no_operation(connection_).sequence;
        commitsChanges_ = 0;
        ++marks_;
    }
    xcb_flush(connection_);
}

void X11FrameFollower::commitsChanged() {
    // A manager under Xwayland holds the window's drawing while it handles a request for it and
    // lets it through once done, answering a place it refuses with nothing else (weston). Held and
    // let go since the place was asked: the manager has handled it. Counted by changes, as the
    // value read may already be a later one; the first may end the hold of an earlier request.
    // Without it weston's wm test says its word was never heard.
    if (++commitsChanges_ < 2) {
        return;
    }
    const auto r = reply(connection_, xcb_get_property(connection_, 0, wrapper_, commitsAtom_,
                                                       XCB_ATOM_CARDINAL, 0, 1));
    const bool allowed = !r || xcb_get_property_value_length(r.get()) != 4 ||
                         *static_cast<const uint32_t*>(xcb_get_property_value(r.get())) != 0;
    if (!allowed) {
        return;
    }
    answerMark_.reset();
    // After the reports already on their way, and only if no place was asked meanwhile.
    QMetaObject::invokeMethod(
        this,
        [this, mark = marks_] {
            if (mark == marks_) {
                emit answered();
            }
        },
        Qt::QueuedConnection);
}

void X11FrameFollower::reportIfMapped() {
    if (!mapped_ || latest_ == reported_) {
        return;
    }
    reported_ = latest_;
    QMetaObject::invokeMethod(
        this, [this] { emit moved(); }, Qt::QueuedConnection);
}

bool X11FrameFollower::readExtents() {
    const auto r = reply(connection_, xcb_get_property(connection_, 0, window_, extentsAtom_,
                                                       XCB_ATOM_CARDINAL, 0, 4));
    QMargins frame;
    if (!extentsOf(r.get(), &frame)) {
        return false;
    }
    settle(frame);
    return true;
}

uint32_t X11FrameFollower::findWrapper() const {
    // The window the manager put the client in, just below the root.
    xcb_connection_t* c = connection_;
    xcb_window_t wrapper = window_;
    for (int depth = 0; depth < kTreeDepth; ++depth) {
        const Reply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(c, xcb_query_tree(c, wrapper), nullptr), &std::free);
        if (!tree || tree->parent == XCB_WINDOW_NONE) {
            return 0;
        }
        if (tree->parent == tree->root) {
            break;
        }
        wrapper = tree->parent;
    }
    return wrapper == window_ ? 0 : wrapper;  // none where not framed
}

QMargins X11FrameFollower::fromTree() const {
    // The window the manager put the client in, and where the client stands inside it.
    xcb_connection_t* c = connection_;
    if (wrapper_ == 0) {
        return {};
    }
    const Reply<xcb_get_geometry_reply_t> outer(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, wrapper_), nullptr), &std::free);
    const Reply<xcb_get_geometry_reply_t> inner(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, window_), nullptr), &std::free);
    const Reply<xcb_translate_coordinates_reply_t> at(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window_, wrapper_, 0, 0),
                                        nullptr),
        &std::free);
    // A frame with an alpha channel may be larger than what it draws (weston's 32 px of
    // invisible margin around its frame): nothing there tells the drawn part, so none counts.
    // Without it weston's window is locked 76 px narrow (its wm test; silent.depth32).
    if (!outer || !inner || !at || outer->depth == kAlphaDepth) {
        return {};
    }
    const int width = outer->width + 2 * outer->border_width;
    const int height = outer->height + 2 * outer->border_width;
    const int left = at->dst_x + outer->border_width;
    const int top = at->dst_y + outer->border_width;
    return {left, top, width - left - inner->width, height - top - inner->height};
}

void X11FrameFollower::settle(const QMargins& frame, bool waitedOut) {
    wait_.stop();
    answerHandled();
    if (known_ && frame == margins_ && waitedOut == waitedOut_) {
        return;
    }
    known_ = true;
    waitedOut_ = waitedOut;
    margins_ = frame;
    // Told after the event being handled: the window may then move and resize at once.
    QMetaObject::invokeMethod(
        this, [this] { emit changed(); }, Qt::QueuedConnection);
}

}  // namespace kelvo
