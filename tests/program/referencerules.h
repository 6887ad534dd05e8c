#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "calc/command.h"

namespace kelvo::test {

// The five values a command may read: R, M, A, C and N.
struct Values {
    long double ring = 1;
    long double message = 1;
    long double abonents = 1;
    long double channels = 1;
    long double notify = 1;
};

// The field and calculation rules for the window: the field rules of tests/support on Qt texts,
// and the three formulas, sharing no code with the program.
class ReferenceRules {
public:
    // A field's text as read: the signed 32-bit integer it spells, or the minimum 1.
    static std::int64_t read(const QString& text);
    // The text a write of x leaves in a field of range 1..max.
    static QString write(long double x, long double max);
    // The text after leaving a field: a value read outside 1..max is written back, clamped.
    static QString afterLeaving(const QString& text, long double max);
    // The text after a step up (+1) or down (-1) from the value read.
    static QString stepped(const QString& text, int direction, long double max);
    // Whether typing lets this text in.
    static bool admitsTyped(const QString& text);
    // The text the command writes into a target of range 1..max; nothing when it is abandoned.
    static std::optional<QString> result(Command command, const Values& v, long double max);
};

}  // namespace kelvo::test
