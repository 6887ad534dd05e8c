/*
 * Holds the rules for the text of a number field: how it is read, written, clamped, stepped and
 * typed into. parse() decides whether a text spells a signed 32-bit integer, and reading, clamping
 * on leaving and stepping build on it. write() produces the text of a changed value. Equal limits
 * mean that the field has no limits.
 */
#include "tests/support/fieldrules.h"

#include <cmath>
#include <cstdlib>

namespace kelvo::test {

namespace {

constexpr std::int64_t kInt32Min = -2147483648LL;
constexpr std::int64_t kInt32Max = 2147483647LL;

}  // namespace

// Measures the digit string, then hands it to strtoull: another way than the program's.
std::optional<std::int64_t> FieldRules::parse(std::string_view text) {
    // Only leading spaces are skipped; a trailing space fails the alphabet test below.
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view rest = text.substr(first);
    bool negative = false;
    // One sign at most, and ahead of any base prefix: "-$10" is -16, while "+-5" is rejected.
    if (rest.front() == '-' || rest.front() == '+') {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    std::string_view alphabet = "0123456789";
    int base = 10;
    std::size_t maxDigits = 10;  // 2147483648 has ten decimal digits
    if (rest.starts_with("$")) {
        rest.remove_prefix(1);
        base = 16;
    } else if (rest.starts_with("0x") || rest.starts_with("0X")) {
        rest.remove_prefix(2);
        base = 16;
    }
    if (base == 16) {
        alphabet = "0123456789abcdefABCDEF";
        maxDigits = 8;  // 80000000
    }
    // A sign or prefix with nothing after it, such as "-" or "$", is rejected here.
    if (rest.empty() || rest.find_first_not_of(alphabet) != std::string_view::npos) {
        return std::nullopt;
    }
    // Leading zeros go before the length is checked, so "000000000007" is 7 and "000" is 0. The
    // length limit in turn keeps the conversion well inside 64 bits.
    const std::size_t significant = rest.find_first_not_of('0');
    rest = significant == std::string_view::npos ? std::string_view("0") : rest.substr(significant);
    if (rest.size() > maxDigits) {
        return std::nullopt;
    }
    const std::string digits(rest);
    const auto magnitude = static_cast<std::int64_t>(std::strtoull(digits.c_str(), nullptr, base));
    const std::int64_t value = negative ? -magnitude : magnitude;
    // Checked with the sign applied: "-2147483648" passes and "2147483648" does not. "$FFFFFFFF"
    // is 4294967295 and rejected, not wrapped to -1.
    if (value < kInt32Min || value > kInt32Max) {
        return std::nullopt;
    }
    return value;
}

// Only an unreadable text gives the minimum. A readable one is not clamped: with a minimum of 1,
// "0" still reads as 0.
std::int64_t FieldRules::read(std::string_view text, std::int64_t minValue) {
    return parse(text).value_or(minValue);
}

std::int64_t FieldRules::clamp(std::int64_t v, std::int64_t minValue, std::int64_t maxValue) {
    if (minValue == maxValue) {
        return v;
    }
    return v < minValue ? minValue : (v > maxValue ? maxValue : v);
}

std::string FieldRules::write(long double x, std::int64_t minValue, std::int64_t maxValue) {
    const auto lo = static_cast<long double>(minValue);
    const auto hi = static_cast<long double>(maxValue);
    // Clamped first and rounded after: in 1..100, 0.4 gives "1" and 2.5 gives "2". Without limits,
    // x itself must fit into 64 bits.
    const long double clamped = minValue == maxValue ? x : (x < lo ? lo : (x > hi ? hi : x));
    // The default rounding mode sends halves to the even neighbour.
    return std::to_string(static_cast<long long>(std::nearbyint(clamped)));
}

bool FieldRules::needsClamp(std::string_view text, std::int64_t minValue, std::int64_t maxValue) {
    const std::optional<std::int64_t> v = parse(text);
    return v && (*v < minValue || *v > maxValue);
}

std::string FieldRules::afterLeaving(std::string_view text, std::int64_t minValue,
                                     std::int64_t maxValue) {
    // A value within the limits keeps its spelling: in 1..100, "007" stays, while "$1F4", which is
    // 500, becomes "100".
    return needsClamp(text, minValue, maxValue)
               ? write(static_cast<long double>(read(text, minValue)), minValue, maxValue)
               : std::string(text);
}

bool FieldRules::admitsTyped(std::string_view text) {
    // Checks characters, not the number: "+-" may be typed although parse() rejects it.
    return !text.empty() && text.find_first_not_of("0123456789+-") == std::string_view::npos;
}

std::string FieldRules::stepped(std::string_view text, int direction, std::int64_t minValue,
                                std::int64_t maxValue) {
    // The sum is made in 64 bits, so a step up from 2147483647 does not overflow. In 1..100 an
    // empty text steps up to "2", as it reads as 1.
    return write(static_cast<long double>(read(text, minValue) + direction), minValue, maxValue);
}

}  // namespace kelvo::test
