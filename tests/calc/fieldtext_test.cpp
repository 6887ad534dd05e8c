/*
 * Checks, mostly by table, how a field's text becomes a number and a number becomes text again.
 * Parsing gives either a 32-bit integer or nothing, and reading replaces nothing with the minimum
 * but does not clamp. Range limits apply when a value is written, and a separate question tells
 * whether a text already in the field has to be clamped.
 */
#include "calc/fieldtext.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/support/namedrow.h"

namespace kelvo {
namespace {

// The first string of each row goes to the base and names the test case, so it must be unique
// within the table and hold only letters, digits and underscores.
struct ParseCase : kelvo::test::NamedRow {
    std::string text;
    std::optional<std::int32_t> expected;
};

class FieldTextParse : public testing::TestWithParam<ParseCase> {};

TEST_P(FieldTextParse, ReadsTheIntegerTheTextSpells) {
    EXPECT_EQ(FieldText::parse(GetParam().text), GetParam().expected);
}

// Blanks may lead but not trail, and one sign may stand before the digits or before a hex prefix,
// as in -$10 for -16. Leading zeros do not mean octal. Hex obeys the same upper limit as decimal,
// so $80000000 is refused and does not wrap to a negative number. The text with an embedded NUL is
// built with its length, since a plain literal would end at the 7.
INSTANTIATE_TEST_SUITE_P(
    Texts, FieldTextParse,
    testing::Values(
        ParseCase{"plain", "15", 15}, ParseCase{"leading_blanks", "   7", 7},
        ParseCase{"plus_sign", "+5", 5}, ParseCase{"minus_sign", "-5", -5},
        ParseCase{"zero", "0", 0}, ParseCase{"leading_zeros", "007", 7},
        ParseCase{"dollar_hex", "$1F", 31}, ParseCase{"lower_hex", "$ff", 255},
        ParseCase{"zero_x_hex", "0x10", 16}, ParseCase{"zero_upper_x_hex", "0X1a", 26},
        ParseCase{"negative_hex", "-$10", -16}, ParseCase{"int32_max", "2147483647", 2147483647},
        ParseCase{"int32_min", "-2147483648", INT32_MIN},
        ParseCase{"hex_int32_max", "$7FFFFFFF", 2147483647},
        ParseCase{"above_int32_max", "2147483648", std::nullopt},
        ParseCase{"below_int32_min", "-2147483649", std::nullopt},
        ParseCase{"hex_above_int32_max", "$80000000", std::nullopt},
        ParseCase{"many_digits", std::string(1000, '9'), std::nullopt},
        ParseCase{"empty", "", std::nullopt}, ParseCase{"blanks_only", "   ", std::nullopt},
        ParseCase{"lone_minus", "-", std::nullopt}, ParseCase{"lone_plus", "+", std::nullopt},
        ParseCase{"two_signs", "+-5", std::nullopt},
        ParseCase{"blank_after_sign", "- 5", std::nullopt},
        ParseCase{"trailing_blank", "7 ", std::nullopt}, ParseCase{"letters", "abc", std::nullopt},
        ParseCase{"hex_digits_without_prefix", "1F", std::nullopt},
        ParseCase{"lone_dollar", "$", std::nullopt}, ParseCase{"lone_zero_x", "0x", std::nullopt},
        ParseCase{"decimal_point", "1.5", std::nullopt},
        ParseCase{"tab_is_no_blank", "\t7", std::nullopt},
        ParseCase{"embedded_nul", std::string("7\0", 2), std::nullopt},
        ParseCase{"cyrillic", "\xd0\xbf\xd1\x8f\xd1\x82\xd1\x8c", std::nullopt}),
    kelvo::test::rowName);

TEST(FieldTextRead, UnparsableTextReadsAsTheMinimum) {
    EXPECT_EQ(FieldText::read("", 1), 1);
    // The second argument is only the fallback for text that does not parse. Numbers outside the
    // range come through as they are.
    EXPECT_EQ(FieldText::read("x", 1), 1);
    EXPECT_EQ(FieldText::read("-5", 1), -5);  // never clamped on reading
    EXPECT_EQ(FieldText::read("500", 1), 500);
}

struct WriteCase : kelvo::test::NamedRow {
    long double x;
    std::string expected;
};

class FieldTextWrite : public testing::TestWithParam<WriteCase> {};

TEST_P(FieldTextWrite, ClampsRoundsTiesToEvenAndShowsPlainDecimal) {
    EXPECT_EQ(FieldText::write(GetParam().x, 1, 3650), GetParam().expected);
}

// The range is 1 to 3650. Ties go to the even neighbour: 12.5 gives 12, while 37.5 gives 38.
// Values too large for any integer type, infinity included, end at the maximum, and a value that
// is not a number gives the minimum.
INSTANTIATE_TEST_SUITE_P(
    Values, FieldTextWrite,
    testing::Values(WriteCase{"integer", 19, "19"}, WriteCase{"tie_down_to_even", 12.5L, "12"},
                    WriteCase{"tie_up_to_even", 37.5L, "38"}, WriteCase{"above_half", 18.75L, "19"},
                    WriteCase{"below_half", 26.67L, "27"},
                    WriteCase{"tie_at_range_edge", 1.5L, "2"}, WriteCase{"maximum", 3650, "3650"},
                    WriteCase{"above_maximum", 3651, "3650"},
                    WriteCase{"far_above_maximum", 1e30L, "3650"},
                    WriteCase{"below_minimum", 0.4L, "1"}, WriteCase{"negative", -4, "1"},
                    WriteCase{"infinity", __builtin_huge_vall(), "3650"},
                    WriteCase{"not_a_number", __builtin_nanl(""), "1"}),
    kelvo::test::rowName);

TEST(FieldTextWrite, WithoutARangeNothingIsClamped) {
    // Equal limits mean that there is no range, so -7 stays although both limits are 5.
    EXPECT_EQ(FieldText::write(-7, 5, 5), "-7");
    EXPECT_EQ(FieldText::write(2.5L, 5, 5), "2");
    // Without a range the result still stops at the largest 64-bit integer and does not overflow.
    EXPECT_EQ(FieldText::write(1e30L, 5, 5), "9223372036854775807");
}

TEST(FieldTextNeedsClamp, OnlyParsedValuesOutsideTheRange) {
    EXPECT_TRUE(FieldText::needsClamp("0", 1, 36));
    EXPECT_TRUE(FieldText::needsClamp("-5", 1, 36));
    EXPECT_TRUE(FieldText::needsClamp("37", 1, 36));
    // Both limits belong to the range, so 36 itself needs no clamping.
    EXPECT_FALSE(FieldText::needsClamp("36", 1, 36));
    // Text that does not parse is left alone: reading would take it as 1, but that is no reason to
    // rewrite it.
    EXPECT_FALSE(FieldText::needsClamp("", 1, 36));
    EXPECT_FALSE(FieldText::needsClamp("junk", 1, 36));
}

}  // namespace
}  // namespace kelvo
