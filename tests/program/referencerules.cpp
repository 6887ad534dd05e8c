/*
 * Brings the field rules, which work on standard strings and 64-bit integers, to Qt texts with the
 * minimum fixed at 1, and adds the three formulas. A formula is worked out in long double,
 * rounded, checked against the 64-bit range and then passed through write(), so an answer is
 * clamped like any other value.
 */
#include "tests/program/referencerules.h"

#include <cmath>

#include "tests/support/fieldrules.h"

namespace kelvo::test {

namespace {

// Drops any fraction, so a maximum of 99.9 counts as 99.
std::int64_t bound(long double max) {
    return static_cast<std::int64_t>(max);
}

}  // namespace

std::int64_t ReferenceRules::read(const QString& text) {
    return FieldRules::read(text.toStdString(), 1);
}

QString ReferenceRules::write(long double x, long double max) {
    return QString::fromStdString(FieldRules::write(x, 1, bound(max)));
}

QString ReferenceRules::afterLeaving(const QString& text, long double max) {
    return QString::fromStdString(FieldRules::afterLeaving(text.toStdString(), 1, bound(max)));
}

QString ReferenceRules::stepped(const QString& text, int direction, long double max) {
    return QString::fromStdString(
        FieldRules::stepped(text.toStdString(), direction, 1, bound(max)));
}

bool ReferenceRules::admitsTyped(const QString& text) {
    return FieldRules::admitsTyped(text.toStdString());
}

std::optional<QString> ReferenceRules::result(Command command, const Values& v, long double max) {
    const long double r = v.ring;
    const long double m = v.message;
    long double q = 0;
    // The three formulas solve one relation for different unknowns. With ring 10, message 50,
    // abonents 100, channels 5 and notify 20: 60 * 100 / 5 / 60 = 20, 6000 / 1200 = 5 and 1200 * 5
    // / 60 = 100.
    switch (command) {
        case Command::NotifyLength:
            q = ((r + m) * v.abonents) / v.channels / 60;
            break;
        case Command::ChannelsCount:
            q = ((r + m) * v.abonents) / (v.notify * 60);
            break;
        case Command::AbonentsCount:
            q = ((v.notify * 60) * v.channels) / (r + m);
            break;
    }
    // Values are read without clamping, so a divisor can be 0, as when r is -m; the quotient is
    // then infinite or not a number.
    if (!std::isfinite(q)) {
        return std::nullopt;
    }
    const long double rounded = std::nearbyint(q);
    // A result beyond 64 bits cannot be handed to the field; the program abandons it.
    if (std::fabs(rounded) >= 9223372036854775808.0L) {
        return std::nullopt;
    }
    return write(rounded, max);
}

}  // namespace kelvo::test
