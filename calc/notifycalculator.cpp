#include "calc/notifycalculator.h"

#include <cmath>

#include "calc/roundhalfeven.h"

namespace kelvo {

namespace {

// The run's length is in minutes, the two times in seconds.
constexpr long double kSecondsPerMinute = 60;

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

long double NotifyCalculator::notifyMinutes(long double r, long double m, long double a,
                                            long double c) {
    return ((r + m) * a) / c / kSecondsPerMinute;
}

long double NotifyCalculator::channels(long double r, long double m, long double a, long double n) {
    return ((r + m) * a) / (n * kSecondsPerMinute);
}

long double NotifyCalculator::abonents(long double r, long double m, long double c, long double n) {
    return ((n * kSecondsPerMinute) * c) / (r + m);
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

long double NotifyCalculator::solve(Command command,
                                    const std::array<long double, kFieldCount>& v) {
    const long double r = v[index(Field::Ring)];
    const long double m = v[index(Field::Message)];
    const long double a = v[index(Field::Abonents)];
    const long double c = v[index(Field::Channels)];
    const long double n = v[index(Field::Notify)];
    switch (command) {
        case Command::NotifyLength:
            return notifyMinutes(r, m, a, c);
        case Command::ChannelsCount:
            return channels(r, m, a, n);
        case Command::AbonentsCount:
            return abonents(r, m, c, n);
    }
    return 0;
}

bool NotifyCalculator::calculate(Command command) {
    const CommandRule& rule = ruleOf(command);
    return guarded([this, &rule] {
        // Only the four fields the command reads are read, in its order; the fifth stays 0.
        std::array<long double, kFieldCount> v{};
        for (const Field field : rule.reads) {
            v[index(field)] = f_[field].value();
        }
        return finish(f_[rule.target], solve(rule.command, v));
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
