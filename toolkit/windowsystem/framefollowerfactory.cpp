/*
 * Picks the follower by the platform Qt reports at run time, among those compiled in, with the
 * portable one as fallback.
 */
#include "toolkit/windowsystem/framefollowerfactory.h"

#include <QGuiApplication>
#include <QWidget>

#include "toolkit/windowsystem/framefollower.h"
#ifdef KELVO_WAYLAND
#include "toolkit/windowsystem/wayland/waylandframefollower.h"
#endif
#ifdef KELVO_X11
#include "toolkit/windowsystem/x11/x11framefollower.h"
#endif
#ifdef KELVO_WIN32
#include "toolkit/windowsystem/windows/windowsframefollower.h"
#endif

namespace kelvo {

FrameFollower* FrameFollowerFactory::follow(QWidget* window) {
#ifdef KELVO_X11
    // Only on X11 itself: other platforms may also speak to an X server, for their own ends.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        return new X11FrameFollower(window);
    }
#endif
#ifdef KELVO_WAYLAND
    // Matched by prefix, since Qt also has Wayland plug-ins with longer names, such as
    // wayland-egl.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        return new WaylandFrameFollower(window);
    }
#endif
#ifdef KELVO_WIN32
    if (QGuiApplication::platformName() == QLatin1String("windows")) {
        return new WindowsFrameFollower(window);
    }
#endif
    // Reached on X11 too when its follower is not compiled in. The window becomes the QObject
    // parent and deletes it.
    return new FrameFollower(window);
}

}  // namespace kelvo
