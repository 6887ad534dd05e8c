/*
 * Polls for an active modal window on a repeating 100 ms timer, which needs a running event loop
 * to fire.
 */
#include "tests/support/modalwatchdog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

namespace kelvo::test {

ModalWatchdog::ModalWatchdog(QObject* parent) : QObject(parent) {
    connect(&timer_, &QTimer::timeout, this, &ModalWatchdog::check);
    timer_.start(100);
}

void ModalWatchdog::check() {
    if (QWidget* modal = QApplication::activeModalWidget()) {
        // This records the failure without returning, so the close below still runs.
        ADD_FAILURE() << "a modal window opened: " << modal->metaObject()->className() << " \""
                      << modal->windowTitle().toStdString() << "\"";
        modal->close();
    }
}

}  // namespace kelvo::test
