// Says which of the named font families Windows (wine) has, for the black-box test under wine:
//   fontfaces.exe FAMILY...  ->  one line a family: "present FAMILY" or "absent FAMILY"
// (a family wine maps to another by its replacements counts as present, as GDI draws it).
#include <windows.h>

#include <cstdio>
#include <cwchar>

namespace {

int CALLBACK found(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM seen) {
    *reinterpret_cast<bool*>(seen) = true;
    return 0;
}

}  // namespace

int main() {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argc < 2) {
        std::fprintf(stderr, "usage: fontfaces FAMILY...\n");
        return 2;
    }
    const HDC screen = GetDC(nullptr);
    for (int i = 1; i < argc; ++i) {
        LOGFONTW wanted{};
        wanted.lfCharSet = DEFAULT_CHARSET;
        std::wcsncpy(wanted.lfFaceName, argv[i], LF_FACESIZE - 1);
        bool seen = false;
        EnumFontFamiliesExW(screen, &wanted, found, reinterpret_cast<LPARAM>(&seen), 0);
        char name[4 * LF_FACESIZE] = {};
        WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, name, sizeof name, nullptr, nullptr);
        std::printf("%s %s\n", seen ? "present" : "absent", name);
    }
    ReleaseDC(nullptr, screen);
    return 0;
}
