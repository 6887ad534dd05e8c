#include "platform/platformchoice.h"

#include <QByteArray>
#include <QtGlobal>

namespace kelvo {

void PlatformChoice::apply() {
    // X11 first, through XWayland on a Wayland session: only there can the window centre itself
    // and keep its frame's size; Wayland itself only when there is no X server.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "xcb;wayland");
    }
}

}  // namespace kelvo
