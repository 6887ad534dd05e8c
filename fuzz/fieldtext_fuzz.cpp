// Checks the field text rules against the plain statement of them that the window test shares
// (tests/support), written apart from the program with a different algorithm (digit strings
// measured, then strtoull), so a shared mistake is unlikely.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "calc/fieldtext.h"
#include "tests/support/fieldrules.h"
#include "tests/support/formfields.h"

namespace {

using kelvo::test::FieldRules;

struct Range {
    std::int64_t min;
    std::int64_t max;
};
// The ranges of the five fields as the form has them, plus a field whose minimum equals its
// maximum (no clamp).
constexpr auto kRanges = [] {
    std::array<Range, kelvo::kFieldCount + 1> ranges{};
    for (std::size_t i = 0; i < kelvo::kFieldCount; ++i) {
        ranges[i] = {kelvo::test::kFormFields[i].minValue, kelvo::test::kFormFields[i].maxValue};
    }
    ranges[kelvo::kFieldCount] = {0, 0};
    return ranges;
}();

std::string printable(std::string_view text) {
    std::string out;
    for (const unsigned char c : text.substr(0, 200)) {
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        }
    }
    return out;
}

[[noreturn]] void fail(const char* what, std::string_view input, const std::string& detail) {
    std::fprintf(stderr, "MISMATCH: %s\n  input: \"%s\" (%zu bytes)\n  %s\n", what,
                 printable(input).c_str(), input.size(), detail.c_str());
    std::abort();
}

std::string show(const std::optional<std::int64_t>& v) {
    return v ? std::to_string(*v) : std::string("no integer");
}

// k / 4 rounded to the nearest integer, ties to even, in integers only.
std::int64_t quarterRoundedHalfEven(std::int64_t k) {
    std::int64_t q = k / 4;
    std::int64_t r = k % 4;
    if (r < 0) {
        q -= 1;
        r += 4;
    }
    if (r == 3 || (r == 2 && q % 2 != 0)) {
        q += 1;
    }
    return q;
}

void checkParse(std::string_view text) {
    const std::optional<std::int64_t> expected = FieldRules::parse(text);
    const std::optional<std::int32_t> got = kelvo::FieldText::parse(text);
    const std::optional<std::int64_t> actual =
        got ? std::optional<std::int64_t>(*got) : std::nullopt;
    if (actual != expected) {
        fail("parse", text, "expected " + show(expected) + ", parse gave " + show(actual));
    }
    for (const Range& r : kRanges) {
        const auto lo = static_cast<long double>(r.min);
        const auto hi = static_cast<long double>(r.max);
        const long double read = kelvo::FieldText::read(text, lo);
        const auto expectedRead = static_cast<long double>(FieldRules::read(text, r.min));
        if (read != expectedRead) {
            fail("read", text, "range " + std::to_string(r.min) + ".." + std::to_string(r.max));
        }
        // Leaving compares with the bounds even when they are equal; only the write skips the
        // clamp.
        const bool outside = FieldRules::needsClamp(text, r.min, r.max);
        if (kelvo::FieldText::needsClamp(text, lo, hi) != outside) {
            fail("needsClamp", text,
                 "range " + std::to_string(r.min) + ".." + std::to_string(r.max));
        }
        if (!expected) {
            continue;
        }
        // Writing what was read shows the clamped value in plain decimal, which reads back.
        const std::string written =
            kelvo::FieldText::write(static_cast<long double>(*expected), lo, hi);
        const std::int64_t shown = FieldRules::clamp(*expected, r.min, r.max);
        if (written != std::to_string(shown)) {
            fail("write of a read value", text,
                 "wrote \"" + written + "\", expected " + std::to_string(shown));
        }
        const auto back = kelvo::FieldText::parse(written);
        if (!back || *back != shown) {
            fail("round trip", text,
                 "\"" + written + "\" reads back as " +
                     show(back ? std::optional<std::int64_t>(*back) : std::nullopt));
        }
    }
}

// The first eight bytes as a number of quarters: exact in extended precision, and every fourth
// one is a tie.
void checkRounding(std::string_view text) {
    if (text.size() < sizeof(std::int64_t)) {
        return;
    }
    std::int64_t quarters = 0;
    std::memcpy(&quarters, text.data(), sizeof quarters);
    const long double x = static_cast<long double>(quarters) / 4.0L;
    const std::int64_t rounded = quarterRoundedHalfEven(quarters);
    for (const Range& r : kRanges) {
        const std::string written = kelvo::FieldText::write(x, static_cast<long double>(r.min),
                                                            static_cast<long double>(r.max));
        const std::int64_t expected = FieldRules::clamp(rounded, r.min, r.max);
        if (written != std::to_string(expected)) {
            fail("write rounding", text,
                 std::to_string(quarters) + "/4 in " + std::to_string(r.min) + ".." +
                     std::to_string(r.max) + " wrote \"" + written + "\", expected " +
                     std::to_string(expected));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    checkParse(text);
    checkRounding(text);
    return 0;
}
