/*
 * Checks that a bitmap keeps an assigned picture's palette format and that resizing it crops or
 * extends the picture from its top left corner.
 */
#include "toolkit/drawing/bitmap.h"

#include <gtest/gtest.h>

#include "tests/support/tiles.h"

namespace {

using kelvo::test::coordinateTile;

TEST(Bitmap, KeepsAPalettePictureAsItIs) {
    TBitmap bitmap;
    bitmap.assign(kelvo::test::paletteTile(114, 109));
    EXPECT_EQ(bitmap.image().format(), QImage::Format_Indexed8);
    EXPECT_EQ(bitmap.width(), 114);
    EXPECT_EQ(bitmap.height(), 109);
}

TEST(Bitmap, ResizingKeepsTheTopLeftAndWhitensTheRest) {
    const QImage picture = coordinateTile(10, 10);
    TBitmap bitmap;
    bitmap.assign(picture);
    bitmap.setWidth(20);
    EXPECT_EQ(bitmap.image().pixel(9, 9), picture.pixel(9, 9));
    EXPECT_EQ(bitmap.image().pixel(15, 5), qRgb(255, 255, 255));
    // A height of zero leaves no image, so the width of 20 must be remembered apart from it.
    bitmap.setHeight(0);
    EXPECT_EQ(bitmap.width(), 20);
    EXPECT_TRUE(bitmap.image().isNull());
}

}  // namespace
