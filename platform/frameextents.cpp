#include "platform/frameextents.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#include <QGuiApplication>

namespace kelvo {

namespace {

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    const Reply<xcb_intern_atom_reply_t> r(
        xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr),
        &std::free);
    return r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
}

Reply<xcb_get_property_reply_t> property(xcb_connection_t* c, xcb_window_t w, xcb_atom_t name,
                                         uint32_t longs) {
    return {xcb_get_property_reply(c, xcb_get_property(c, 0, w, name, XCB_ATOM_CARDINAL, 0, longs),
                                   nullptr),
            &std::free};
}

// Whether the running manager says it answers the request: with none, or one that does not,
// waiting would only delay the window.
bool managerAnswers(xcb_connection_t* c, xcb_window_t root, xcb_atom_t request) {
    const xcb_atom_t supported = atom(c, "_NET_SUPPORTED");
    const Reply<xcb_get_property_reply_t> r(
        xcb_get_property_reply(c, xcb_get_property(c, 0, root, supported, XCB_ATOM_ATOM, 0, 4096),
                               nullptr),
        &std::free);
    if (!r || r->format != 32) {
        return false;
    }
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(r.get()));
    const int n = xcb_get_property_value_length(r.get()) / 4;
    for (int i = 0; i < n; ++i) {
        if (atoms[i] == request) {
            return true;
        }
    }
    return false;
}

}  // namespace

QMargins FrameExtents::ask(WId window) {
    const auto* x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // Only on X11 itself: other platforms may also speak to an X server, for their own ends.
    xcb_connection_t* c = x11 && QGuiApplication::platformName() == QLatin1String("xcb")
                              ? x11->connection()
                              : nullptr;
    if (!c || window == 0) {
        return {};
    }
    const auto w = static_cast<xcb_window_t>(window);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t request = atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    if (!managerAnswers(c, root, request)) {
        return {};
    }
    const xcb_atom_t extents = atom(c, "_NET_FRAME_EXTENTS");
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = w;
    message.type = request;
    xcb_send_event(c, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(c);
    // The answer is a property of the window; Qt's own thread takes the connection's events, so
    // the property is read again until it is there.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    do {
        const Reply<xcb_get_property_reply_t> r = property(c, w, extents, 4);
        if (r && r->format == 32 && xcb_get_property_value_length(r.get()) == 16) {
            const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(r.get()));
            return {static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]),
                    static_cast<int>(v[3])};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (std::chrono::steady_clock::now() < deadline);
    return {};
}

}  // namespace kelvo
