#pragma once

#include <QPoint>
#include <QSize>
#include <QString>
#include <cstdint>
#include <random>
#include <string>

#include "tests/program/programwindow.h"

namespace kelvo::test {

// One thing the operator does.
struct Event {
    enum Kind { Key, Paste, StepClick, StepHold, FocusClick, Calc, Resize, kKinds };
    Kind kind = Key;
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers mods;
    QString text;  // what the key types, or what is pasted
    int field = 0;
    bool up = true;
    QPoint at;
    int repeats = 0;  // how often a held step button repeats before it is let go
    Command command = Command::NotifyLength;
    QSize size;  // what a resize asks for

    std::string describe(const ProgramWindow& w) const;
};

// Random operator input from a seed: keys, pastes of every kind of number and junk, clicks and
// holds on the step buttons, clicks in the texts, commands, attempts to resize the window.
class EventGenerator {
public:
    explicit EventGenerator(std::uint64_t seed) : rng_(seed) {}
    Event next(const ProgramWindow& w);

private:
    std::mt19937_64 rng_;
};

// A text for messages: the first 40 characters, control characters escaped.
std::string shown(const QString& text);

}  // namespace kelvo::test
