// Prints a top-level window's rectangles as Windows sees them, for the black-box test under wine:
//   windowrect.exe TITLE  ->  "window LEFT TOP RIGHT BOTTOM", "client WIDTH HEIGHT",
//                             "screen WIDTH HEIGHT"; status 1 when no window has that title.
#include <windows.h>

#include <cstdio>

int main() {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argc < 2) {
        std::fprintf(stderr, "usage: windowrect TITLE\n");
        return 2;
    }
    const HWND window = FindWindowW(nullptr, argv[1]);
    RECT outer{};
    RECT client{};
    if (!window || !GetWindowRect(window, &outer) || !GetClientRect(window, &client)) {
        std::fprintf(stderr, "no window with that title\n");
        return 1;
    }
    std::printf("window %ld %ld %ld %ld\n", outer.left, outer.top, outer.right, outer.bottom);
    std::printf("client %ld %ld\n", client.right - client.left, client.bottom - client.top);
    std::printf("screen %d %d\n", GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    return 0;
}
