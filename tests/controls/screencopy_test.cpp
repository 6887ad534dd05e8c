/*
 * Checks how the wallpaper control hands its picture to the canvas, where a test of the final
 * pixels could not tell one large copy from many small ones. paintOnce() renders the control onto
 * a RecordingDevice, and expectOneWholeCopy() requires a single copy of the full area and no other
 * drawing. An empty tile must lead to no drawing at all.
 */
#include <gtest/gtest.h>

#include <QPainter>
#include <ostream>
#include <string>
#include <vector>

#include "controls/RyxWallPaperBMP.h"
#include "tests/controls/recordingdevice.h"
#include "tests/support/namedrow.h"
#include "tests/support/qtvalues.h"
#include "tests/support/tiles.h"

namespace {

using kelvo::test::coordinateTile;
using kelvo::test::paletteTile;

struct CopyCase : kelvo::test::NamedRow {
    QImage tile;
    QSize area;
};

// What one paint of the control put on a canvas that notes every drawing.
struct Painted {
    std::vector<RecordingDevice::Copy> copies;
    int otherDrawings;
};

// A new canvas for each call keeps the counts of one paint apart from the next. The notes are
// returned by value because the canvas ends here.
Painted paintOnce(TRyxWallPaperBMP& control) {
    RecordingDevice canvas(control.size());
    control.render(&canvas);
    return {canvas.copies(), canvas.otherDrawings()};
}

// Checks that the one copy is the whole tiled area from the origin, composed beforehand.
void expectOneWholeCopy(const Painted& p, const QImage& tile, QSize area) {
    // Stops the check here if it fails, since front() needs an entry.
    ASSERT_EQ(p.copies.size(), 1u);
    EXPECT_EQ(p.otherDrawings, 0);
    const RecordingDevice::Copy& copy = p.copies.front();
    EXPECT_EQ(copy.target, QRectF(QPointF(0, 0), area));
    EXPECT_EQ(copy.source, QRectF(QPointF(0, 0), area));
    EXPECT_EQ(copy.mode, QPainter::CompositionMode_Source);  // pixels as they are
    ASSERT_EQ(copy.picture.size(), area);
    const auto wrong = kelvo::test::firstUntiledPixel(copy.picture, tile, area);
    // The message is built just when the check fails, so wrong is dereferenced only when it holds
    // a pixel.
    EXPECT_FALSE(wrong) << "at " << wrong->x() << ", " << wrong->y();
}

class WallpaperReachesTheCanvas : public testing::TestWithParam<CopyCase> {};

TEST_P(WallpaperReachesTheCanvas, InOneCopyOfTheWholeAreaFromTheOriginPerPaint) {
    const CopyCase& c = GetParam();
    TRyxWallPaperBMP control;
    control.resize(c.area);
    control.setBitmap(c.tile);
    // The second paint has no change before it and must still send the whole area, again as one
    // copy.
    for (int paint = 1; paint <= 2; ++paint) {
        SCOPED_TRACE("paint " + std::to_string(paint));
        expectOneWholeCopy(paintOnce(control), c.tile, c.area);
    }
}

// On 346 by 290, the 114 by 109 tile gives three full columns and 4 pixels of a fourth, and two
// full rows and 72 pixels of a third.
INSTANTIATE_TEST_SUITE_P(
    Tiles, WallpaperReachesTheCanvas,
    testing::Values(CopyCase{"window_tile_on_the_window_area", paletteTile(114, 109), {346, 290}},
                    CopyCase{"tile_larger_than_the_control", coordinateTile(300, 200), {120, 80}},
                    CopyCase{"one_pixel_tile", coordinateTile(1, 1), {17, 9}}),
    kelvo::test::rowName);

TEST(WallpaperReachesTheCanvas, AtItsNewSizeAfterAResize) {
    const QImage tile = coordinateTile(30, 20);
    TRyxWallPaperBMP control;
    control.resize(100, 50);
    control.setBitmap(tile);
    expectOneWholeCopy(paintOnce(control), tile, {100, 50});
    // Narrower and taller than before, so a picture composed for 100 by 50 has the wrong size in
    // both directions.
    control.resize(45, 70);
    expectOneWholeCopy(paintOnce(control), tile, {45, 70});
}

TEST(WallpaperReachesTheCanvas, NotAtAllWithAnEmptyTile) {
    TRyxWallPaperBMP control;
    control.resize(200, 150);
    const Painted p = paintOnce(control);
    EXPECT_TRUE(p.copies.empty());
    EXPECT_EQ(p.otherDrawings, 0);
}

}  // namespace
