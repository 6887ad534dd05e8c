/*
 * Checks the integer arithmetic that fits a form's design to another resolution: the rounded
 * multiply and divide, the scaling of boxes by their edges, and the line height for a character
 * height. The expected numbers are worked by hand, so a change of rounding by one pixel shows.
 */
#include "toolkit/form/formscaling.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/namedrow.h"

namespace kelvo {
namespace {

struct MulDivCase : kelvo::test::NamedRow {
    int value, m, d, expected;
};

class MulDiv : public testing::TestWithParam<MulDivCase> {};

TEST_P(MulDiv, RoundsHalvesAwayFromZero) {
    const MulDivCase& c = GetParam();
    EXPECT_EQ(FormScaling::mulDiv(c.value, c.m, c.d), c.expected);
}

// Rounding is symmetric about zero: 6.5 becomes 7 and -6.5 becomes -7. With a denominator of zero
// there is no division and the value comes back unscaled.
INSTANTIATE_TEST_SUITE_P(Cases, MulDiv,
                         testing::Values(MulDivCase{"exact", 346, 16, 16, 346},
                                         MulDivCase{"down", 13, 13, 16, 11},
                                         MulDivCase{"half_up", 8, 13, 16, 7},  // 6.5
                                         MulDivCase{"negative_half_away", -8, 13, 16, -7},
                                         MulDivCase{"font_96_ppi", -13, 96, 120, -10},    // -10.4
                                         MulDivCase{"font_144_ppi", -13, 144, 120, -16},  // -15.6
                                         MulDivCase{"zero_denominator_keeps_value", 5, 3, 0, 5}),
                         kelvo::test::rowName);

TEST(ScaleBox, EdgesAreScaledAndSizesLieBetweenThem) {
    // At 13/16 the left edge 8 becomes 6.5 → 7 and the right edge 338 becomes 274.6 → 275.
    const FormScaling::Box b = FormScaling::scaleBox({8, 176, 330, 32}, 13, 16);
    // Top and bottom go the same way: 176 becomes 143 and 208 becomes 169, which leaves a height
    // of 26.
    EXPECT_EQ(b, (FormScaling::Box{7, 143, 268, 26}));
    // Neighbours stay flush: the panel below a client area of 286 starts where it ends.
    const auto wallpaper = FormScaling::scaleBox({0, 0, 346, 286}, 13, 16);
    // The shared edge 286 becomes 232 for both boxes. The panel's lower edge 333 becomes 271, so
    // its height is 39, where scaling 47 by itself would give 38.
    const auto panel = FormScaling::scaleBox({0, 286, 346, 47}, 13, 16);
    EXPECT_EQ(wallpaper.top + wallpaper.height, panel.top);
    EXPECT_EQ(FormScaling::scaleBox({10, 48, 190, 16}, 16, 16),
              (FormScaling::Box{10, 48, 190, 16}));
}

// Line heights move in steps, not in proportion, within the range of sizes: 10 and 12 both give
// 13, while 13 gives 16.
TEST(MsSansSerif, LineHeightsOfTheDesignFace) {
    struct Row {
        int characterHeight, lineHeight;
        const char* why;
    };
    for (const Row& r :
         {Row{13, 16, "the design, 120 ppi"}, Row{10, 13, "96 ppi"},
          Row{-10, 13, "a negative height, the same"},
          Row{12, 13, "no bitmap size of 12: the next lower"}, Row{16, 20, "144 ppi"},
          Row{8, 13, "below the smallest"}, Row{64, 74, "past the largest, in proportion"}}) {
        EXPECT_EQ(FormScaling::msSansSerifTextHeight(r.characterHeight), r.lineHeight) << r.why;
    }
}

}  // namespace
}  // namespace kelvo
