#include "platform/windowsystem/windows/windowsframeextents.h"

#include <windows.h>

#include <QCoreApplication>
#include <QWidget>
#include <memory>

#include "platform/windowsystem/windows/win32windowcalls.h"

namespace kelvo {

WindowsFrameExtents::WindowsFrameExtents(QWidget* window)
    : DrawnFrameExtents(window, std::make_unique<Win32WindowCalls>(window)) {
    QCoreApplication::instance()->installNativeEventFilter(this);
}

WindowsFrameExtents::~WindowsFrameExtents() {
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool WindowsFrameExtents::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    // Seen before Qt's own handling, which then resizes the window to what Windows suggests.
    if (type == "windows_generic_MSG") {
        const MSG* msg = static_cast<const MSG*>(message);
        if (msg->message == WM_DPICHANGED &&
            msg->hwnd == reinterpret_cast<HWND>(window()->internalWinId())) {
            rescale(HIWORD(msg->wParam));
        }
    }
    return false;
}

}  // namespace kelvo
