#include "platform/windowsystem/standinfonts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QToolTip>

#include "tests/support/namedrow.h"

namespace {

// The faces and the application font belong to the whole process: put back as they were found.
struct FontsKept {
    QFont application = QApplication::font();
    QFont hint = QToolTip::font();
    ~FontsKept() {
        QFont::removeSubstitutions(QStringLiteral("Arial"));
        QFont::removeSubstitutions(QStringLiteral("MS Sans Serif"));
        QApplication::setFont(application);
        QToolTip::setFont(hint);
    }
};

// Linux shows both design faces in Liberation Sans; Windows has them itself.
TEST(StandInFonts, TheDesignsFacesAreShownInTheirOwnOrTheStandIn) {
    const FontsKept kept;
    kelvo::StandInFonts::install();
    const struct {
        const char* face;
        QString shown;
    } faces[] = {{"Arial", KELVO_TEST_CAPTION_FACE}, {"MS Sans Serif", KELVO_TEST_WINDOW_FACE}};
    for (const auto& f : faces) {
        EXPECT_EQ(QFont::substitute(f.face).toLower(), f.shown.toLower()) << f.face;
        EXPECT_EQ(QFontInfo(QFont(f.face)).family(), f.shown) << f.face;
    }
}

// The classic 8 points, rounded to whole pixels at a screen's resolution.
struct PixelSize : kelvo::test::NamedRow {
    int ppi, pixels;
};

class ApplicationFont : public testing::TestWithParam<PixelSize> {};

TEST_P(ApplicationFont, IsTheCaptionsBoldFaceAtEightPointsWithoutFallbackAndHintsAreRegular) {
    const PixelSize& s = GetParam();
    const FontsKept kept;
    kelvo::StandInFonts::install();
    kelvo::StandInFonts::setApplicationFont(s.ppi);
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
