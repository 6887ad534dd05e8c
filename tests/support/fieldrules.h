#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelvo::test {

// The rules of a parameter field stated plainly, without Qt and apart from the program's own
// code, so that the program can be checked against them. Texts are UTF-8.
class FieldRules {
public:
    // Leading blanks, one optional sign, then decimal digits or "$"/"0x" and hexadecimal digits,
    // all of it, with a value inside the signed 32-bit range; anything else is no integer.
    static std::optional<std::int64_t> parse(std::string_view text);
    // What a field of minimum minValue reads: the integer, or the minimum.
    static std::int64_t read(std::string_view text, std::int64_t minValue);
    // v inside minValue..maxValue; equal bounds leave it as it is.
    static std::int64_t clamp(std::int64_t v, std::int64_t minValue, std::int64_t maxValue);
    // The text a write of x leaves: clamped, rounded to the nearest integer (ties to even), plain
    // decimal.
    static std::string write(long double x, std::int64_t minValue, std::int64_t maxValue);
    // Leaving the field rewrites a value read outside the bounds (even equal ones), clamped.
    static bool needsClamp(std::string_view text, std::int64_t minValue, std::int64_t maxValue);
    static std::string afterLeaving(std::string_view text, std::int64_t minValue,
                                    std::int64_t maxValue);
    // What typing lets in: ASCII digits and the two signs, nothing else.
    static bool admitsTyped(std::string_view text);
    // The text after a step (up or down button, arrow key): the value read plus or minus one.
    static std::string stepped(std::string_view text, int direction, std::int64_t minValue,
                               std::int64_t maxValue);
};

}  // namespace kelvo::test
