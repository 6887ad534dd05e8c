#pragma once

#include <QApplication>
#include <memory>

#include "app/main.h"
#include "toolkit/accessible/accessibleinterfaces.h"
#include "toolkit/form/applicationfont.h"
#include "toolkit/windowsystem/standinfonts.h"

namespace kelvo::test {

// The window as the program starts it on a screen of screenPpi pixels per inch: what screen
// readers see registered, the stand-in faces and the application font set, built, shown and
// activated once, which locks its size and gives the first field the keyboard. For the tests that
// link the window (kelvo_app).
inline std::unique_ptr<TForm1> shownWindow(int screenPpi = 120) {
    kelvo::AccessibleInterfaces::install();
    kelvo::StandInFonts::install();
    kelvo::ApplicationFont::set(screenPpi);
    auto window = std::make_unique<TForm1>(screenPpi);
    window->show();
    QApplication::setActiveWindow(window.get());
    QCoreApplication::processEvents();
    return window;
}

}  // namespace kelvo::test
