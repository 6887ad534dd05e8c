/*
 * Runs roundHalfEven() over a table of long doubles under four floating-point rounding modes, so
 * that a result leaning on the current mode shows up. RoundingMode sets the mode for one pass of
 * the loop and resets it before the next. Infinities and NaN have a separate test, which leaves
 * the mode alone.
 */
#include "calc/roundhalfeven.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <string>

#include "tests/support/namedrow.h"

namespace kelvo {
namespace {

struct RoundCase : kelvo::test::NamedRow {
    long double x;
    long double expected;
};

// Sets a floating-point rounding mode for one scope, and puts the usual one back.
class RoundingMode {
public:
    explicit RoundingMode(int mode) { std::fesetround(mode); }
    // Goes back to nearest, not to the mode found on entry, so these scopes must not be nested.
    ~RoundingMode() { std::fesetround(FE_TONEAREST); }
    RoundingMode(const RoundingMode&) = delete;
    RoundingMode& operator=(const RoundingMode&) = delete;
};

class RoundHalfEven : public testing::TestWithParam<RoundCase> {};

TEST_P(RoundHalfEven, GivesTheNearestIntegerATieTheEvenOneInEveryRoundingMode) {
    for (const int mode : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        const RoundingMode scope(mode);
        EXPECT_EQ(roundHalfEven(GetParam().x), GetParam().expected) << "rounding mode " << mode;
    }
}

// The tie at 2^62 + 1.5 lies between numbers ending in 905 and 906 and goes to the even 906. 1e30
// is whole already but too large for a 64-bit integer. For -0.4 the sign of the zero is not
// checked, as -0 equals 0.
INSTANTIATE_TEST_SUITE_P(
    Values, RoundHalfEven,
    testing::Values(RoundCase{"integer_stays", 7, 7}, RoundCase{"tie_down_to_even", 12.5L, 12},
                    RoundCase{"tie_up_to_even", 37.5L, 38}, RoundCase{"half_to_zero", 0.5L, 0},
                    RoundCase{"negative_tie_up_to_even", -2.5L, -2},
                    RoundCase{"negative_tie_down_to_even", -3.5L, -4},
                    RoundCase{"just_below_a_tie", std::nextafter(0.5L, 0.0L), 0},
                    RoundCase{"just_above_a_tie", std::nextafter(0.5L, 1.0L), 1},
                    RoundCase{"negative_just_beyond_a_tie", std::nextafter(-2.5L, -3.0L), -3},
                    RoundCase{"small_negative_to_zero", -0.4L, 0},
                    // 2^62 + 1.5: a tie that a double cannot even hold.
                    RoundCase{"tie_beyond_double_precision", 4611686018427387905.5L,
                              4611686018427387906.0L},
                    RoundCase{"beyond_64_bits_stays", 1e30L, 1e30L}),
    kelvo::test::rowName);

TEST(RoundHalfEvenNonFinite, InfinityAndNanComeBackAsTheyAre) {
    EXPECT_EQ(roundHalfEven(__builtin_huge_vall()), __builtin_huge_vall());
    EXPECT_EQ(roundHalfEven(-__builtin_huge_vall()), -__builtin_huge_vall());
    // NaN is unequal even to itself, so EXPECT_EQ could not be used here.
    EXPECT_TRUE(std::isnan(roundHalfEven(__builtin_nanl(""))));
}

}  // namespace
}  // namespace kelvo
