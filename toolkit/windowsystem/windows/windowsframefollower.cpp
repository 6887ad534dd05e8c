/*
 * Feeds DrawnFrameFollower with the real Win32 calls and passes it the window's DPI changes. The
 * filter hears the whole application's messages from construction to destruction, hence the check
 * of the handle.
 */
#include "toolkit/windowsystem/windows/windowsframefollower.h"

#include <windows.h>

#include <QCoreApplication>
#include <QWidget>
#include <memory>

#include "toolkit/windowsystem/windows/win32windowcalls.h"

namespace kelvo {

WindowsFrameFollower::WindowsFrameFollower(QWidget* window)
    : DrawnFrameFollower(window, std::make_unique<Win32WindowCalls>(window)) {
    QCoreApplication::instance()->installNativeEventFilter(this);
}

WindowsFrameFollower::~WindowsFrameFollower() {
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool WindowsFrameFollower::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    // Seen before Qt's own handling, which then resizes the window to what Windows suggests.
    if (type == "windows_generic_MSG") {
        const MSG* msg = static_cast<const MSG*>(message);
        if (msg->message == WM_DPICHANGED &&
            msg->hwnd == reinterpret_cast<HWND>(window()->internalWinId())) {
            rescale(HIWORD(msg->wParam));
        }
    }
    // Qt must still get the message to resize the window.
    return false;
}

}  // namespace kelvo
