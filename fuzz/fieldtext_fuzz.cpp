// Checks the field text rules against a reference written here from the rule alone: a different
// algorithm (digit strings measured, then strtoull), so a shared mistake is unlikely.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "calc/fieldtext.h"

namespace {

constexpr std::int64_t kInt32Min = -2147483648LL;
constexpr std::int64_t kInt32Max = 2147483647LL;

// The ranges of the five fields, plus a field whose minimum equals its maximum (no clamp).
struct Range {
    std::int64_t min;
    std::int64_t max;
};
constexpr Range kRanges[] = {{1, 120}, {1, 10000}, {1, 36}, {1, 3650}, {0, 0}};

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

// Leading blanks, one optional sign, then decimal digits or "$"/"0x" and hexadecimal digits,
// all of it, with a value inside the signed 32-bit range.
std::optional<std::int64_t> referenceParse(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view rest = text.substr(first);
    bool negative = false;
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
    if (rest.empty() || rest.find_first_not_of(alphabet) != std::string_view::npos) {
        return std::nullopt;
    }
    const std::size_t significant = rest.find_first_not_of('0');
    rest = significant == std::string_view::npos ? std::string_view("0") : rest.substr(significant);
    if (rest.size() > maxDigits) {
        return std::nullopt;
    }
    const std::string digits(rest);
    const auto magnitude = static_cast<std::int64_t>(std::strtoull(digits.c_str(), nullptr, base));
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < kInt32Min || value > kInt32Max) {
        return std::nullopt;
    }
    return value;
}

std::int64_t clampTo(std::int64_t v, const Range& r) {
    if (r.min == r.max) {
        return v;
    }
    return v < r.min ? r.min : (v > r.max ? r.max : v);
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
    const std::optional<std::int64_t> expected = referenceParse(text);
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
        const long double expectedRead = static_cast<long double>(expected ? *expected : r.min);
        if (read != expectedRead) {
            fail("read", text, "range " + std::to_string(r.min) + ".." + std::to_string(r.max));
        }
        // Leaving compares with the bounds even when they are equal; only the write skips the
        // clamp.
        const bool outside = expected && (*expected < r.min || *expected > r.max);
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
        const std::int64_t shown = clampTo(*expected, r);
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
        const std::int64_t expected = clampTo(rounded, r);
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
