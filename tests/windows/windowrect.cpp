// Prints a top-level window's rectangles as Windows sees them, for the black-box test under wine:
//   windowrect.exe TITLE  ->  "window LEFT TOP RIGHT BOTTOM", "client WIDTH HEIGHT",
//                             "origin X Y" (the client's on the screen), "screen WIDTH HEIGHT",
//                             "dpi DPI" and, where the desktop window
//                             manager gives them, "drawn LEFT TOP RIGHT BOTTOM" (the bounds it
//                             draws the frame in); status 1 when no window has that title.
#include <dwmapi.h>
#include <windows.h>

#include <cstdio>

int main() {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argc < 2) {
        std::fprintf(stderr, "usage: windowrect TITLE\n");
        return 2;
    }
    // Aware as the program is, so that the rectangles are the screen's pixels, never scaled.
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    const HWND window = FindWindowW(nullptr, argv[1]);
    RECT outer{};
    RECT client{};
    POINT origin{0, 0};
    if (!window || !GetWindowRect(window, &outer) || !GetClientRect(window, &client) ||
        !ClientToScreen(window, &origin)) {
        std::fprintf(stderr, "no window with that title\n");
        return 1;
    }
    std::printf("window %ld %ld %ld %ld\n", outer.left, outer.top, outer.right, outer.bottom);
    std::printf("client %ld %ld\n", client.right - client.left, client.bottom - client.top);
    std::printf("origin %ld %ld\n", origin.x, origin.y);
    std::printf("screen %d %d\n", GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    std::printf("dpi %u\n", GetDpiForWindow(window));
    RECT drawn{};
    if (SUCCEEDED(
            DwmGetWindowAttribute(window, DWMWA_EXTENDED_FRAME_BOUNDS, &drawn, sizeof drawn))) {
        std::printf("drawn %ld %ld %ld %ld\n", drawn.left, drawn.top, drawn.right, drawn.bottom);
    }
    return 0;
}
