#pragma once

#include <QObject>
#include <QTimer>

namespace kelvo::test {

// Fails the running test and closes any modal window that opens, so a stray dialog can never hang
// a test run: exec() spins its own event loop, in which this timer still fires.
class ModalWatchdog : public QObject {
    Q_OBJECT
public:
    explicit ModalWatchdog(QObject* parent = nullptr);

private:
    void check();

    QTimer timer_;
};

}  // namespace kelvo::test
