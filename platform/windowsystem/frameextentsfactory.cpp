#include "platform/windowsystem/frameextentsfactory.h"

#include <QGuiApplication>
#include <QWidget>

#include "platform/windowsystem/frameextents.h"
#ifdef KELVO_WAYLAND
#include "platform/windowsystem/wayland/waylandframeextents.h"
#endif
#ifdef KELVO_X11
#include "platform/windowsystem/x11/x11frameextents.h"
#endif
#ifdef KELVO_WIN32
#include "platform/windowsystem/windows/windowsframeextents.h"
#endif

namespace kelvo {

FrameExtents* FrameExtentsFactory::follow(QWidget* window) {
#ifdef KELVO_X11
    // Only on X11 itself: other platforms may also speak to an X server, for their own ends.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        return new X11FrameExtents(window);
    }
#endif
#ifdef KELVO_WAYLAND
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        return new WaylandFrameExtents(window);
    }
#endif
#ifdef KELVO_WIN32
    if (QGuiApplication::platformName() == QLatin1String("windows")) {
        return new WindowsFrameExtents(window);
    }
#endif
    return new FrameExtents(window);
}

}  // namespace kelvo
