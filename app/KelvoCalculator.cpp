#include <cstdio>

#include <QApplication>

#include "app/main.h"
#include "toolkit/accessible/accessibleinterfaces.h"
#include "toolkit/form/applicationfont.h"
#include "toolkit/windowsystem/fontpreload.h"
#include "toolkit/windowsystem/platformchoice.h"
#include "toolkit/windowsystem/pluginfolders.h"
#include "toolkit/windowsystem/standinfonts.h"

int main(int argc, char** argv) {
    // The window scales itself to the screen's resolution, pixel for pixel; Qt must not scale
    // it a second time. A user's own setting is kept.
    if (!qEnvironmentVariableIsSet("QT_ENABLE_HIGHDPI_SCALING")) {
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    }
    // The window's colours and fonts are all its own, so the desktop's theme plugin (GTK's under
    // GNOME, which doubles the start-up time) has nothing to give it. Input methods, keyboard
    // layouts, accessibility and the screen's resolution do not come from it.
    QApplication::setDesktopSettingsAware(false);
    // A display to show the window on, or what is missing: with none, Qt would abort.
    const kelvo::PlatformChoice platform;
    if (!platform.missing().empty()) {
        std::fprintf(stderr, "KelvoCalculator: %s\n", platform.missing().c_str());
        return 1;
    }
    kelvo::FontPreload fontConfiguration;
    // The program takes no arguments, not even Qt's own.
    int appArgc = argc > 0 ? 1 : 0;
    QApplication app(appArgc, argv);
    kelvo::AccessibleInterfaces::install();
    // The window draws its classic look itself; what the style still draws (the fields' base,
    // the spin button's face) is Fusion's on every system, as the tests see it. Windows' own
    // style would paint the spin button's face dark grey.
    QApplication::setStyle(QStringLiteral("Fusion"));
    // No image-format plug-ins are loaded to read the built-in pictures.
    kelvo::PluginFolders pluginFolders;
    // Ties the window to its desktop entry, for the task bar's icon and name.
    QGuiApplication::setDesktopFileName(QStringLiteral("ru.kelvo.Calculator"));
    fontConfiguration.wait();
    kelvo::StandInFonts::install();
    kelvo::ApplicationFont::set(kelvo::FormLoader::screenPixelsPerInch());

    TForm1 window;
    Form1 = &window;
    pluginFolders.restoreForFirstWindow();
    window.show();
    return app.exec();
}
