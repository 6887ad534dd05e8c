#pragma once

#include <string>

namespace kelvo {

// Which of Qt's window-system plug-ins the program asks for, chosen before the application object
// exists. A user's own QT_QPA_PLATFORM is kept.
class PlatformChoice {
public:
    // Chooses, and sets QT_QPA_PLATFORM where the user has not.
    PlatformChoice();

    // One line naming each display missing when there is none to show the window on (Qt would
    // abort there), otherwise empty.
    const std::string& missing() const { return missing_; }

private:
    std::string missing_;
};

}  // namespace kelvo
