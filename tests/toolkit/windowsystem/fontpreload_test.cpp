#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QStringList>

#include "toolkit/windowsystem/fontpreload.h"

namespace {

TEST(FontPreload, MayBeWaitedForAgainOrLeftToFinishOnItsOwn) {
    { kelvo::FontPreload unwaited; }  // joins as it goes
    kelvo::FontPreload preload;
    EXPECT_NO_THROW(preload.wait());
    EXPECT_NO_THROW(preload.wait());
    // Qt's font database, read after it, still finds the captions' face.
    EXPECT_TRUE(QFontDatabase::families().contains(QStringLiteral(KELVO_TEST_CAPTION_FACE)));
}

}  // namespace
