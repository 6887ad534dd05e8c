// The plain Qt window that the program's start-up is measured against: same size, one label and
// one line edit, nothing else, started with the program's settings: no desktop theme, and no
// scaling by Qt (the program scales its window itself).
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_ENABLE_HIGHDPI_SCALING")) {
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    }
    QApplication::setDesktopSettingsAware(false);
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Расчет параметров оповещения KELVO"));
    window.resize(346, 333);

    auto* label = new QLabel(QStringLiteral("Время дозвона до абонента:"), &window);
    label->setGeometry(10, 16, 190, 16);
    auto* edit = new QLineEdit(QStringLiteral("30"), &window);
    edit->setGeometry(210, 12, 95, 24);

    window.show();
    return app.exec();
}
