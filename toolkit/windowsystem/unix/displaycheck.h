#pragma once

#include <string>

namespace kelvo {

// Which of the platforms Qt is to try (QT_QPA_PLATFORM's list) has a display to show the window
// on. Qt itself, finding none, ends the program with an abort and a hint to reinstall it.
class DisplayCheck {
public:
    // Goes through platforms, Qt's list ("xcb;wayland"), up to the first whose display answers.
    explicit DisplayCheck(const std::string& platforms);

    // That platform, or the whole list when it names one of a kind not checked here (offscreen,
    // vnc, eglfs…): Qt knows best there.
    const std::string& platform() const { return platform_; }
    // One line naming each display missing when none answers, otherwise empty.
    const std::string& missing() const { return missing_; }

private:
    std::string platform_;
    std::string missing_;
};

}  // namespace kelvo
