#include "toolkit/windowsystem/unix/displaycheck.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

#include <xcb/xcb.h>

namespace kelvo {

namespace {

std::string variable(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// What X11 lacks, or nothing when an X server accepts a connection at DISPLAY (a DISPLAY that
// names no running server counts as none).
std::string missingX() {
    const std::string display = variable("DISPLAY");
    if (display.empty()) {
        return "no X display (DISPLAY is not set)";
    }
    xcb_connection_t* c = xcb_connect(display.c_str(), nullptr);
    const bool reached = xcb_connection_has_error(c) == 0;
    xcb_disconnect(c);
    return reached ? "" : "no X server answers at DISPLAY=" + display;
}

bool socketAnswers(const std::string& path) {
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path) {
        return false;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    const bool ok = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return ok;
}

// What Wayland lacks, found as libwayland-client looks for its compositor: a socket handed over in
// WAYLAND_SOCKET, or WAYLAND_DISPLAY (wayland-0 when unset) inside XDG_RUNTIME_DIR, or as a path.
std::string missingWayland() {
    if (!variable("WAYLAND_SOCKET").empty()) {
        return "";
    }
    const std::string set = variable("WAYLAND_DISPLAY");
    const std::string name = set.empty() ? "wayland-0" : set;
    const std::string runtime = variable("XDG_RUNTIME_DIR");
    const std::string said = set.empty() ? "WAYLAND_DISPLAY is not set" : "WAYLAND_DISPLAY=" + set;
    if (name.front() != '/' && runtime.empty()) {
        return "no Wayland compositor (" + said + ", XDG_RUNTIME_DIR is not set)";
    }
    const std::string path = name.front() == '/' ? name : runtime + "/" + name;
    return socketAnswers(path) ? "" : "no Wayland compositor (" + said + ")";
}

}  // namespace

DisplayCheck::DisplayCheck(const std::string& platforms) {
    // Set but empty, the list means Qt's default, X11.
    const std::string list = platforms.empty() ? "xcb" : platforms;
    std::string lacking;
    std::string_view rest = list;
    while (!rest.empty()) {
        // Platforms are separated by ';', each with its options after a ':'.
        const std::size_t end = rest.find(';');
        const std::string_view entry = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        const std::string_view name = entry.substr(0, entry.find(':'));
        if (name.empty()) {
            continue;
        }
        std::string found;
        if (name == "xcb") {
            found = missingX();
        } else if (name.substr(0, 7) == "wayland") {
            found = missingWayland();
        } else {
            platform_ = list;
            return;
        }
        if (found.empty()) {
            platform_ = entry;
            return;
        }
        lacking += (lacking.empty() ? "" : " and ") + found;
    }
    if (lacking.empty()) {
        // A list of nothing but separators: Qt's to judge.
        platform_ = list;
        return;
    }
    missing_ = "cannot show the window: " + lacking;
}

}  // namespace kelvo
