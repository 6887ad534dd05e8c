#include "toolkit/windowsystem/platformchoice.h"

#include <QByteArray>
#include <QtGlobal>

#include "toolkit/windowsystem/unix/displaycheck.h"

namespace kelvo {

PlatformChoice::PlatformChoice() {
    // X11 first, through XWayland on a Wayland session: only there can the window centre itself
    // and keep its frame's size; Wayland itself only when there is no X server. With no display
    // at all Qt would abort: the program says what is missing.
    const bool ownPlatform = qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
    const DisplayCheck display(ownPlatform ? qgetenv("QT_QPA_PLATFORM").toStdString()
                                           : "xcb;wayland");
    missing_ = display.missing();
    if (missing_.empty() && !ownPlatform) {
        qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(display.platform()));
    }
}

}  // namespace kelvo
