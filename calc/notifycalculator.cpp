#include "calc/notifycalculator.h"

#include <cmath>

#include "calc/roundhalfeven.h"

namespace kelvo {

long double NotifyCalculator::notifyMinutes(long double r, long double m, long double a,
                                            long double c) {
    return ((r + m) * a) / c / 60;
}

long double NotifyCalculator::channels(long double r, long double m, long double a, long double n) {
    return ((r + m) * a) / (n * 60);
}

long double NotifyCalculator::abonents(long double r, long double m, long double c, long double n) {
    return ((n * 60) * c) / (r + m);
}

std::optional<std::int64_t> NotifyCalculator::roundResult(long double q) {
    if (!std::isfinite(q)) {
        return std::nullopt;
    }
    const long double rounded = roundHalfEven(q);
    // 2^63 itself is the first value that no longer fits.
    constexpr long double two63 = 9223372036854775808.0L;
    if (rounded < -two63 || rounded >= two63) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(rounded);
}

namespace {

// Every step of a command runs under one guard: whatever fails, the command is dropped silently.
template <typename Steps>
bool guarded(Steps steps) {
    try {
        return steps();
    } catch (...) {
        return false;
    }
}

}  // namespace

bool NotifyCalculator::calculateNotifyLength() {
    return guarded([this] {
        const long double a = f_.abonentsCount.value();
        const long double m = f_.messageLength.value();
        const long double r = f_.ringLength.value();
        const long double c = f_.channelsCount.value();
        return finish(f_.notifyLength, notifyMinutes(r, m, a, c));
    });
}

bool NotifyCalculator::calculateChannelsCount() {
    return guarded([this] {
        const long double a = f_.abonentsCount.value();
        const long double m = f_.messageLength.value();
        const long double r = f_.ringLength.value();
        const long double n = f_.notifyLength.value();
        return finish(f_.channelsCount, channels(r, m, a, n));
    });
}

bool NotifyCalculator::calculateAbonentsCount() {
    return guarded([this] {
        const long double n = f_.notifyLength.value();
        const long double c = f_.channelsCount.value();
        const long double m = f_.messageLength.value();
        const long double r = f_.ringLength.value();
        return finish(f_.abonentsCount, abonents(r, m, c, n));
    });
}

bool NotifyCalculator::finish(FieldContract& target, long double q) {
    const auto rounded = roundResult(q);
    if (!rounded) {
        return false;
    }
    // The whole 64-bit result goes to the field's clamp: a negative answer shows as the minimum.
    target.setValue(static_cast<long double>(*rounded));
    for (FieldContract* field : {&f_.abonentsCount, &f_.channelsCount, &f_.notifyLength}) {
        field->setFontColor(field == &target ? clRed : clBlue);
    }
    return true;
}

void NotifyCalculator::clearHighlight() {
    f_.abonentsCount.setFontColor(clBlue);
    f_.channelsCount.setFontColor(clBlue);
    f_.notifyLength.setFontColor(clBlue);
}

}  // namespace kelvo
