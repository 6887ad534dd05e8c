/*
 * Checks that BitBlt with SRCCOPY overwrites exactly the target pixels that have a source pixel,
 * and leaves the others as they were. The parameterised test works out the expected colour of
 * every target pixel from the rectangle and the source offset; the single tests cover
 * transparency, copying between bitmaps and a canvas with nothing to paint on.
 */
#include "toolkit/drawing/bitblt.h"

#include <gtest/gtest.h>

#include <QPainter>

#include "tests/support/namedrow.h"
#include "tests/support/tiles.h"
#include "toolkit/drawing/bitmap.h"

namespace {

using kelvo::test::coordinateTile;
using kelvo::test::filledTarget;

struct BlitCase : kelvo::test::NamedRow {
    QRect rect;  // target place and size
    // The source pixel that lands on the rectangle's top left corner; it may lie outside the
    // source.
    QPoint from;
};

class BitBltCopy : public testing::TestWithParam<BlitCase> {};

TEST_P(BitBltCopy, CopiesThePixelsThatFallOnBothSourceAndTarget) {
    const BlitCase& c = GetParam();
    const QImage source = coordinateTile(40, 30);
    const QImage blank = filledTarget({50, 35});
    QImage target = blank;
    {
        // The painter lives in its own block so that painting has ended before the pixels are
        // read.
        QPainter painter(&target);
        kelvo::BitBlt(painter, c.rect.x(), c.rect.y(), c.rect.width(), c.rect.height(), source,
                      c.from.x(), c.from.y(), kelvo::SRCCOPY);
    }
    for (int y = 0; y < target.height(); ++y) {
        for (int x = 0; x < target.width(); ++x) {
            // Takes a target pixel back to its source pixel. With the offset (-5, -5) and the
            // rectangle at (10, 10), target (10, 10) maps to (-5, -5) and stays blank, while (15,
            // 15) maps to (0, 0) and is copied.
            const QPoint s = QPoint(x, y) - c.rect.topLeft() + c.from;
            const bool copied = c.rect.contains(x, y) && source.rect().contains(s);
            ASSERT_EQ(target.pixel(x, y), copied ? source.pixel(s) : blank.pixel(x, y))
                << "at " << x << ", " << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rects, BitBltCopy,
    testing::Values(BlitCase{"inside", {5, 4, 10, 8}, {3, 2}},
                    BlitCase{"cut_off_at_right_and_bottom", {30, 20, 40, 30}, {0, 0}},
                    BlitCase{"cut_off_at_left_and_top", {-10, -5, 40, 30}, {0, 0}},
                    BlitCase{"larger_than_the_source", {0, 0, 50, 35}, {20, 10}},
                    BlitCase{"source_offset_negative", {10, 10, 20, 20}, {-5, -5}},
                    BlitCase{"entirely_off_the_target", {60, 0, 10, 10}, {0, 0}}),
    kelvo::test::rowName);

TEST(BitBlt, ReplacesPixelsInsteadOfBlending) {
    QImage source(4, 4, QImage::Format_ARGB32_Premultiplied);
    // Blending a fully transparent source would leave the target's colour as it was, so a
    // transparent result proves a plain copy.
    source.fill(qRgba(0, 0, 0, 0));
    QImage target(4, 4, QImage::Format_ARGB32_Premultiplied);
    target.fill(qRgba(200, 100, 50, 255));
    {
        QPainter painter(&target);
        EXPECT_TRUE(kelvo::BitBlt(painter, 0, 0, 4, 4, source, 0, 0, kelvo::SRCCOPY));
    }
    EXPECT_EQ(target.pixel(2, 2), qRgba(0, 0, 0, 0));
}

TEST(BitBlt, CopiesFromOneBitmapsPictureOntoAnothersCanvas) {
    TBitmap from;
    from.assign(kelvo::test::paletteTile(12, 10));
    TBitmap to;
    to.setHeight(10);
    to.setWidth(24);
    to.canvas().fillRect(0, 0, 24, 10, Qt::white);
    EXPECT_TRUE(kelvo::BitBlt(to.canvas(), 12, 0, 12, 10, from.image(), 0, 0, kelvo::SRCCOPY));
    // The picture was put at x = 12, so its column 5 is now column 17; column 5 of the target
    // keeps the white fill.
    EXPECT_EQ(to.image().pixel(12 + 5, 7), from.image().pixel(5, 7));
    EXPECT_EQ(to.image().pixel(5, 7), qRgb(255, 255, 255));
}

TEST(BitBlt, DoesNothingOnAnEmptyBitmapsCanvas) {
    TBitmap empty;
    // The height is not set, so the canvas has no pixels and the call must return false.
    empty.setWidth(10);
    EXPECT_FALSE(
        kelvo::BitBlt(empty.canvas(), 0, 0, 5, 5, coordinateTile(5, 5), 0, 0, kelvo::SRCCOPY));
}

}  // namespace
