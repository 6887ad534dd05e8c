#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QLocale>
#include <QScreen>
#include <atomic>
#include <clocale>
#include <cstdio>

#include "tests/support/modalwatchdog.h"

namespace {

// Set once the tests start: Qt's own start-up may warn about the machine (no runtime folder).
std::atomic<bool> testsRunning{false};

// A Qt warning during a test is a fault: a binding that no longer holds, a bad size, a lost
// signal. Only a platform's note on a window feature it lacks (the offscreen one has no
// propagateSizeHints, no raise; wine has no EnableNonClientDpiScaling, which per-monitor aware
// windows do without from Windows 10's 1703 on) tells nothing about the program.
void strictMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("This plugin does not support ")) ||
        (message.startsWith(QLatin1String("EnableNonClientDpiScaling() failed")) &&
         message.endsWith(QLatin1String("(Call not implemented.)")))) {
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
    // A real pointer (Windows' own platform has one) rests in the screen's corner, away from the
    // centred windows the tests show, so that only the tests' own input moves over them.
    QCursor::setPos(QGuiApplication::primaryScreen()->geometry().topLeft());
    // QApplication takes the locale of the environment; the tests run in C whatever it is.
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(QLocale::c());
    ::testing::InitGoogleTest(&argc, argv);
    kelvo::test::ModalWatchdog watchdog;
    testsRunning = true;
    return RUN_ALL_TESTS();
}
