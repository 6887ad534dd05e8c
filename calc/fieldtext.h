#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelvo {

// The text rules of a parameter field: what a text reads as, and the text a written value shows.
// Every kind of field (in memory or on screen) goes through these, so the rules exist once.
class FieldText {
public:
    // The signed 32-bit integer the text spells: leading blanks, one optional sign, then decimal
    // digits or hexadecimal digits after "$" or "0x". Anything else is no integer.
    static std::optional<std::int32_t> parse(std::string_view text);

    // What reading the field gives: the parsed integer, or minValue when the text is no integer.
    static long double read(std::string_view text, long double minValue);

    // The text after writing x: clamped into minValue..maxValue (when they differ), rounded to
    // the nearest integer with ties to even, in plain decimal.
    static std::string write(long double x, long double minValue, long double maxValue);

    // Whether leaving a field with this text must clamp it.
    static bool needsClamp(std::string_view text, long double minValue, long double maxValue);
};

}  // namespace kelvo
