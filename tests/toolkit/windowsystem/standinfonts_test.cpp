#include "toolkit/windowsystem/standinfonts.h"

#include <gtest/gtest.h>

#include <QFontInfo>

#include "tests/support/fontskept.h"

namespace {

// Linux shows both design faces in Liberation Sans; Windows has them itself.
TEST(StandInFonts, TheDesignsFacesAreShownInTheirOwnOrTheStandIn) {
    const kelvo::test::FontsKept kept;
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

}  // namespace
