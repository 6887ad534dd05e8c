#include <QApplication>

#include "app/main.h"
#include "platform/fontsubstitutes.h"

int main(int argc, char** argv) {
    // The window scales itself to the screen's resolution, pixel for pixel; Qt must not scale
    // it a second time. A user's own setting is kept.
    if (!qEnvironmentVariableIsSet("QT_ENABLE_HIGHDPI_SCALING")) {
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    }
    // The program takes no arguments, not even Qt's own.
    int appArgc = argc > 0 ? 1 : 0;
    QApplication app(appArgc, argv);
    // Ties the window to its desktop entry, for the task bar's icon and name.
    QGuiApplication::setDesktopFileName(QStringLiteral("ru.kelvo.Calculator"));
    FontSubstitutes::install();

    TForm1 window;
    Form1 = &window;
    window.show();
    return app.exec();
}
