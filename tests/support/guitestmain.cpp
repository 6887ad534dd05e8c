#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>
#include <atomic>
#include <clocale>
#include <cstdio>

#include "tests/support/modalwatchdog.h"

namespace {

// Set once the tests start: Qt's own start-up may warn about the machine (no runtime folder).
std::atomic<bool> testsRunning{false};

// A Qt warning during a test is a fault: a binding that no longer holds, a bad size, a lost
// signal. Only a platform's note on a window feature it lacks (the offscreen one has no
// propagateSizeHints, no raise) tells nothing about the program.
void strictMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("This plugin does not support "))) {
        return;
    }
    const QString line = qFormatLogMessage(type, context, message);
    std::fprintf(stderr, "%s\n", qPrintable(line));
    if ((type == QtWarningMsg || type == QtCriticalMsg) && testsRunning) {
        ADD_FAILURE() << "Qt warned: " << line.toStdString();
    }
}

}  // namespace

int main(int argc, char** argv) {
    // A display given by the caller (Xvfb, a desktop) is kept; otherwise no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", KELVO_TEST_QPA_PLATFORM);
    }
    qInstallMessageHandler(strictMessages);
    QApplication app(argc, argv);
    // QApplication takes the locale of the environment; the tests run in C whatever it is.
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(QLocale::c());
    ::testing::InitGoogleTest(&argc, argv);
    kelvo::test::ModalWatchdog watchdog;
    testsRunning = true;
    return RUN_ALL_TESTS();
}
