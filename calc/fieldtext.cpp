/*
 * Converts between a field's text and its number, keeping no state. Reading is strict about the
 * text but ignores the range, while writing enforces the range and yields plain decimal. Text that
 * does not parse counts as the field's minimum, both for reading and for deciding whether a clamp
 * is due.
 */
#include "calc/fieldtext.h"

#include <algorithm>
#include <cmath>

#include "calc/roundhalfeven.h"

namespace kelvo {

namespace {

int digitValue(char c, int base) {
    int v = -1;
    if (c >= '0' && c <= '9') {
        v = c - '0';
    } else if (c >= 'a' && c <= 'f') {
        v = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
        v = c - 'A' + 10;
    }
    return v < base ? v : -1;
}

}  // namespace

// Accepts leading spaces, one sign, then decimal digits or hex after $ or 0x: " -$1F" gives -31.
// Anything after the digits, even a space, rejects the whole text.
std::optional<std::int32_t> FieldText::parse(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' &&
               (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // Catches empty text, a lone sign and a bare prefix; a single "0" is not taken for a prefix
    // and gets past.
    if (i == text.size()) {
        return std::nullopt;
    }
    // The magnitude may reach 2^31 only for a negative number.
    const std::int64_t limit = negative ? std::int64_t{1} << 31 : (std::int64_t{1} << 31) - 1;
    std::int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const int d = digitValue(text[i], base);
        if (d < 0) {
            return std::nullopt;
        }
        magnitude = magnitude * base + d;
        // Checked after each digit, so the magnitude is at most 2^31 before the next
        // multiplication and cannot overflow 64 bits.
        if (magnitude > limit) {
            return std::nullopt;
        }
    }
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

long double FieldText::read(std::string_view text, long double minValue) {
    const auto parsed = parse(text);
    return parsed ? static_cast<long double>(*parsed) : minValue;
}

std::string FieldText::write(long double x, long double minValue, long double maxValue) {
    // NaN compares false with both limits and would slip through to the integer cast, which is
    // undefined for it.
    if (std::isnan(x)) {
        x = minValue;
    }
    if (minValue != maxValue) {
        if (x < minValue) {
            x = minValue;
        } else if (x > maxValue) {
            x = maxValue;
        }
    }
    // Only a field without a range can be handed a number beyond 64 bits; it saturates.
    constexpr long double top = 9223372036854775807.0L;
    // Saturating before the cast keeps it in range; ties go to even, so 2.5 becomes "2" and 3.5
    // becomes "4".
    const long double rounded = roundHalfEven(std::clamp(x, -top - 1, top));
    return std::to_string(static_cast<long long>(rounded));
}

bool FieldText::needsClamp(std::string_view text, long double minValue, long double maxValue) {
    const long double v = read(text, minValue);
    return v < minValue || v > maxValue;
}

}  // namespace kelvo
