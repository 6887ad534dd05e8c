#include "toolkit/widgets/beep.h"

#include <QApplication>
#include <utility>

namespace kelvo {

namespace {

Beep::Hook& hook() {
    static Beep::Hook h;
    return h;
}

}  // namespace

void Beep::play() {
    if (hook()) {
        hook()();
    } else {
        QApplication::beep();
    }
}

Beep::Hook Beep::setHook(Hook h) {
    return std::exchange(hook(), std::move(h));
}

}  // namespace kelvo
