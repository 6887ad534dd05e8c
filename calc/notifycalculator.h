#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "calc/command.h"
#include "calc/fieldcontract.h"

namespace kelvo {

// The five fields a calculation reads and writes.
struct NotifyFields {
    FieldContract& ringLength;     // R, seconds
    FieldContract& messageLength;  // M, seconds
    FieldContract& abonentsCount;  // A, subscribers
    FieldContract& channelsCount;  // C, channels
    FieldContract& notifyLength;   // N, minutes

    // The field of a letter.
    FieldContract& operator[](Field field) const {
        const std::array<FieldContract*, kFieldCount> byLetter{
            &ringLength, &messageLength, &abonentsCount, &channelsCount, &notifyLength};
        return *byLetter[index(field)];
    }
};

// The three commands that solve a notification run for one quantity, and the result highlight:
// the field a command wrote is red until any field changes again.
class NotifyCalculator {
public:
    explicit NotifyCalculator(const NotifyFields& fields) : f_(fields) {}

    // Runs one command; false when it was abandoned, and nothing was then written or recoloured.
    bool calculate(Command command);

    // Any change of text in any field: the three writable fields turn blue.
    void clearHighlight();

    // The formulas in extended precision, in exactly this grouping.
    static long double notifyMinutes(long double r, long double m, long double a, long double c);
    static long double channels(long double r, long double m, long double a, long double n);
    static long double abonents(long double r, long double m, long double c, long double n);

    // q rounded to the nearest integer, ties to even; nothing when q is not a finite number that
    // fits in 64 bits (a division by zero or an invalid operation leaves such a q behind).
    static std::optional<std::int64_t> roundResult(long double q);

private:
    static long double solve(Command command, const std::array<long double, kFieldCount>& v);
    bool finish(FieldContract& target, long double q);

    NotifyFields f_;
};

}  // namespace kelvo
