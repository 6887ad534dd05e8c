#pragma once

namespace kelvo {

// Which of Qt's window-system plugins the program asks for, before the application object exists.
// A user's own QT_QPA_PLATFORM is kept.
class PlatformChoice {
public:
    static void apply();
};

}  // namespace kelvo
