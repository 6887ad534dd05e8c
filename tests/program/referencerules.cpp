#include "tests/program/referencerules.h"

#include <cmath>
#include <limits>

namespace kelvo::test {

namespace {

int digitOf(QChar c, int base) {
    const QString digits = QStringLiteral("0123456789abcdef");
    const int d = digits.indexOf(c.toLower());
    return c.unicode() < 128 && d >= 0 && d < base ? d : -1;
}

}  // namespace

std::int64_t ReferenceRules::read(const QString& text) {
    QString rest = text;
    while (rest.startsWith(u' ')) {
        rest.remove(0, 1);
    }
    int sign = 1;
    if (rest.startsWith(u'+') || rest.startsWith(u'-')) {
        sign = rest.startsWith(u'-') ? -1 : 1;
        rest.remove(0, 1);
    }
    int base = 10;
    if (rest.startsWith(u'$')) {
        base = 16;
        rest.remove(0, 1);
    } else if (rest.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive)) {
        base = 16;
        rest.remove(0, 2);
    }
    if (rest.isEmpty()) {
        return 1;
    }
    for (QChar c : rest) {
        if (digitOf(c, base) < 0) {
            return 1;
        }
    }
    // Leading zeros add nothing; more than ten significant digits of either base exceed 32 bits.
    while (rest.size() > 1 && rest.startsWith(u'0')) {
        rest.remove(0, 1);
    }
    if (rest.size() > 10) {
        return 1;
    }
    std::int64_t value = 0;
    for (QChar c : rest) {
        value = value * base + digitOf(c, base);
    }
    value *= sign;
    const bool fits = value >= std::numeric_limits<std::int32_t>::min() &&
                      value <= std::numeric_limits<std::int32_t>::max();
    return fits ? value : 1;
}

QString ReferenceRules::write(long double x, long double max) {
    const long double clamped = x < 1 ? 1 : (x > max ? max : x);
    // The default rounding mode sends halves to the even neighbour.
    return QString::number(static_cast<qlonglong>(std::nearbyint(clamped)));
}

QString ReferenceRules::afterLeaving(const QString& text, long double max) {
    const std::int64_t v = read(text);
    return v < 1 || v > max ? write(static_cast<long double>(v), max) : text;
}

bool ReferenceRules::isPlainInRange(const QString& text, long double max) {
    if (text.isEmpty() || text.size() > 10 || text.startsWith(u'0')) {
        return false;
    }
    for (QChar c : text) {
        if (c < u'0' || c > u'9') {
            return false;
        }
    }
    const long double v = text.toLongLong();
    return v >= 1 && v <= max;
}

std::optional<QString> ReferenceRules::result(Command command, const Values& v, long double max) {
    const long double r = v.ring;
    const long double m = v.message;
    long double q = 0;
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
