/*
 * Sets the application font for several screen resolutions and checks the face, pixel size and
 * weight that Qt then reports for the application and for tooltips.
 */
#include "toolkit/form/applicationfont.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QToolTip>

#include "tests/support/fontskept.h"
#include "tests/support/namedrow.h"
#include "toolkit/windowsystem/standinfonts.h"

namespace {

// The classic 8 points, rounded to whole pixels at a screen's resolution.
struct PixelSize : kelvo::test::NamedRow {
    // Points are 1/72 inch, so 8 points take ppi × 8 / 72 pixels: 96 gives 10.67, rounded to 11,
    // and 144 gives exactly 16.
    int ppi, pixels;
};

class ApplicationFont : public testing::TestWithParam<PixelSize> {};

TEST_P(ApplicationFont, IsTheCaptionsBoldFaceAtEightPointsWithoutFallbackAndHintsAreRegular) {
    const PixelSize& s = GetParam();
    const kelvo::test::FontsKept kept;
    kelvo::StandInFonts::install();
    kelvo::ApplicationFont::set(s.ppi);
    // QFont holds what was asked for, QFontInfo what Qt found for it; comparing the family through
    // QFontInfo makes a substituted face fail the test.
    const QFont font = QApplication::font();
    EXPECT_EQ(QFontInfo(font).family(), QString(KELVO_TEST_CAPTION_FACE));
    EXPECT_EQ(font.pixelSize(), s.pixels);
    EXPECT_TRUE(font.bold());
    EXPECT_TRUE(font.styleStrategy() & QFont::NoFontMerging);
    EXPECT_EQ(QToolTip::font().pixelSize(), s.pixels);
    EXPECT_FALSE(QToolTip::font().bold());
}

INSTANTIATE_TEST_SUITE_P(Resolutions, ApplicationFont,
                         testing::Values(PixelSize{"ppi96", 96, 11},    // 10.7
                                         PixelSize{"ppi120", 120, 13},  // 13.3
                                         PixelSize{"ppi144", 144, 16},
                                         PixelSize{"ppi192", 192, 21}),  // 21.3
                         kelvo::test::rowName);

}  // namespace
