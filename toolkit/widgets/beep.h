#pragma once

#include <functional>

namespace kelvo {

// The system's default beep, replaceable so that tests can hear it.
class Beep {
public:
    using Hook = std::function<void()>;

    static void play();
    // Installs a hook in place of the system beep (an empty one restores it); returns the old one.
    static Hook setHook(Hook hook);
};

}  // namespace kelvo
