/*
 * Checks the control that covers its area with copies of a bitmap, mostly by rendering it without
 * a window onto an image filled beforehand and comparing pixels with the tile. Tables of named
 * rows cover tile sizes, tiles that must draw nothing, and writes that must bring a repaint.
 * Further tests see that the control keeps its own copy of a written picture, that its properties
 * work by name, and that alignment gives it what a bottom panel leaves of the parent.
 */
#include "controls/RyxWallPaperBMP.h"

#include <gtest/gtest.h>

#include <QMetaProperty>
#include <QPainter>
#include <QTest>

#include "tests/support/namedrow.h"
#include "tests/support/tiles.h"
#include "toolkit/widgets/alignment.h"

namespace {

using kelvo::test::coordinateTile;
using kelvo::test::filledTarget;
using kelvo::test::paletteTile;

// The image is filled first, so a pixel the control leaves alone keeps the filling. The blank
// cases depend on this, and on filledTarget giving the same picture for the same size each time.
QImage render(TRyxWallPaperBMP& control) {
    QImage target = filledTarget(control.size());
    control.render(&target);
    return target;
}

// Counts the paints it receives, to see that a write asks for one.
class CountingWallpaper : public TRyxWallPaperBMP {
public:
    using TRyxWallPaperBMP::TRyxWallPaperBMP;
    int paints = 0;

protected:
    void Paint() override {
        ++paints;
        TRyxWallPaperBMP::Paint();
    }
};

// The leading text of each row goes to the NamedRow base. It becomes part of the test's name, so
// it must be unique in its table and hold only letters, digits and underscores.
struct TilingCase : kelvo::test::NamedRow {
    QImage tile;
    QSize area;
};

class WallpaperTiling : public testing::TestWithParam<TilingCase> {};

TEST_P(WallpaperTiling, EveryPixelIsTheTilePixelAtItsOffsetFromTheLastTileCorner) {
    const TilingCase& c = GetParam();
    TRyxWallPaperBMP control;
    control.resize(c.area);
    control.setBitmap(c.tile);
    const QImage shown = render(control);
    const auto wrong = kelvo::test::firstUntiledPixel(shown, c.tile, c.area);
    EXPECT_FALSE(wrong) << "at " << wrong->x() << ", " << wrong->y();
}

INSTANTIATE_TEST_SUITE_P(
    Tiles, WallpaperTiling,
    testing::Values(
        // Three columns, the third ending at the right edge; three rows, the third cut off.
        TilingCase{"window_tile_three_columns_three_rows", paletteTile(114, 109), {342, 290}},
        TilingCase{"true_colour_tile", coordinateTile(114, 109), {342, 290}},
        TilingCase{"tile_larger_than_the_control", coordinateTile(300, 200), {120, 80}},
        TilingCase{"one_pixel_tile", coordinateTile(1, 1), {17, 9}},
        TilingCase{"tile_wider_than_tall_area", coordinateTile(40, 300), {130, 50}}),
    kelvo::test::rowName);

TEST(Wallpaper, LastColumnOfTheWindowTileEndsExactlyAtTheRightEdge) {
    const QImage tile = coordinateTile(114, 109);
    TRyxWallPaperBMP control;
    control.resize(342, 290);
    control.setBitmap(tile);
    const QImage shown = render(control);
    // The rightmost column is the tile's last column; the bottom row is row 290 - 2 * 109 - 1.
    for (int y = 0; y < 290; ++y) {
        // 341 = 2 * 114 + 113, so three whole columns fit; downwards the tile starts again at rows
        // 109 and 218.
        ASSERT_EQ(shown.pixel(341, y), tile.pixel(113, y % 109));
    }
    EXPECT_EQ(shown.pixel(0, 289), tile.pixel(0, 289 - 2 * 109));
    // Row 289 is the tile's row 71. Were the tiles lined up with the bottom edge it would be row
    // 108, so this tells the two apart.
    EXPECT_NE(shown.pixel(0, 289), tile.pixel(0, 108));
}

struct BlankCase : kelvo::test::NamedRow {
    void (*prepare)(TRyxWallPaperBMP&);
};

class WallpaperDrawsNothing : public testing::TestWithParam<BlankCase> {};

TEST_P(WallpaperDrawsNothing, TargetStaysExactlyAsItWas) {
    TRyxWallPaperBMP control;
    control.resize(200, 150);
    GetParam().prepare(control);
    const QImage before = filledTarget(control.size());
    EXPECT_EQ(render(control), before);
}

INSTANTIATE_TEST_SUITE_P(
    Tiles, WallpaperDrawsNothing,
    testing::Values(BlankCase{"new_control_empty_tile", [](TRyxWallPaperBMP&) {}},
                    BlankCase{"zero_height_tile",
                              [](TRyxWallPaperBMP& c) {
                                  TBitmap flat;
                                  flat.setWidth(50);
                                  c.setBitmap(&flat);
                              }},
                    BlankCase{"zero_width_tile",
                              [](TRyxWallPaperBMP& c) {
                                  TBitmap thin;
                                  thin.setHeight(50);
                                  c.setBitmap(&thin);
                              }},
                    BlankCase{"tile_height_set_to_zero_by_other_means",
                              [](TRyxWallPaperBMP& c) {
                                  c.setBitmap(coordinateTile(20, 20));
                                  // Changes the control's own tile after the write, so a check
                                  // made only in setBitmap would miss it; the size has to be
                                  // looked at when painting.
                                  c.tile().setHeight(0);
                              }},
                    BlankCase{"no_bitmap_written_after_a_tile",
                              [](TRyxWallPaperBMP& c) {
                                  c.setBitmap(coordinateTile(20, 20));
                                  c.setBitmap(static_cast<const TBitmap*>(nullptr));
                              }},
                    BlankCase{"null_pixmap_written_after_a_tile",
                              [](TRyxWallPaperBMP& c) {
                                  c.setBitmap(coordinateTile(20, 20));
                                  c.setBitmap(QPixmap());
                              }}),
    kelvo::test::rowName);

TEST(Wallpaper, WritingNoBitmapEmptiesTheTile) {
    TRyxWallPaperBMP control;
    control.setBitmap(coordinateTile(20, 30));
    control.setBitmap(QPixmap());
    EXPECT_EQ(control.tile().width(), 0);
    EXPECT_EQ(control.tile().height(), 0);
    EXPECT_TRUE(control.bitmap().isNull());
}

struct WriteCase : kelvo::test::NamedRow {
    void (*write)(TRyxWallPaperBMP&);
};

class WallpaperWrite : public testing::TestWithParam<WriteCase> {};

TEST_P(WallpaperWrite, AsksForARepaint) {
    QWidget window;
    window.resize(120, 90);
    // The window owns the control and deletes it. No size is given: client alignment stretches it
    // over the 120 x 90 window, and without an area it would get no paint.
    auto* control = new CountingWallpaper(&window);
    control->setBitmap(coordinateTile(10, 10));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(QTest::qWaitFor([&] { return control->paints > 0; }));
    // Waiting for the first paint and then starting from 0 makes sure that a paint seen later was
    // asked for by the write.
    control->paints = 0;
    GetParam().write(*control);
    // A repaint asked for comes through the event loop, which qWaitFor keeps running; an immediate
    // check could be too early.
    EXPECT_TRUE(QTest::qWaitFor([&] { return control->paints > 0; }));
}

INSTANTIATE_TEST_SUITE_P(
    Writes, WallpaperWrite,
    testing::Values(
        WriteCase{"a_picture", [](TRyxWallPaperBMP& c) { c.setBitmap(coordinateTile(5, 5)); }},
        WriteCase{"no_bitmap",
                  [](TRyxWallPaperBMP& c) { c.setBitmap(static_cast<const TBitmap*>(nullptr)); }},
        WriteCase{"null_pixmap", [](TRyxWallPaperBMP& c) { c.setBitmap(QPixmap()); }}),
    kelvo::test::rowName);

TEST(Wallpaper, ChangingTheWrittenBitmapLaterLeavesThePictureAlone) {
    TBitmap source;
    source.assign(coordinateTile(30, 20));
    TRyxWallPaperBMP control;
    control.resize(90, 60);
    control.setBitmap(&source);
    const QImage before = render(control);

    source.canvas().fillRect(0, 0, 30, 20, Qt::red);
    source.setWidth(7);
    control.update();
    EXPECT_EQ(render(control), before);
    EXPECT_EQ(control.tile().width(), 30);
}

TEST(Wallpaper, ChangingTheWrittenPixmapLaterLeavesThePictureAlone) {
    QPixmap source = QPixmap::fromImage(coordinateTile(30, 20));
    TRyxWallPaperBMP control;
    control.resize(90, 60);
    control.setBitmap(source);
    const QImage before = render(control);

    // The temporary painter is finished at the end of this statement, so the red is in the pixmap
    // before the control is rendered.
    QPainter(&source).fillRect(0, 0, 30, 20, Qt::red);
    EXPECT_EQ(render(control), before);
}

TEST(Wallpaper, NewControlIsClientAlignedOpaqueAndHasNoSize) {
    TRyxWallPaperBMP control;
    EXPECT_EQ(control.align(), kelvo::alClient);
    EXPECT_TRUE(control.testAttribute(Qt::WA_OpaquePaintEvent));
    EXPECT_EQ(control.size(), QSize(0, 0));
    EXPECT_TRUE(control.tile().empty());
    EXPECT_FALSE(control.testAttribute(Qt::WA_NativeWindow));
}

TEST(Wallpaper, PublishesItsPropertiesInTheFormsOrder) {
    const QMetaObject& meta = TRyxWallPaperBMP::staticMetaObject;
    QStringList names;
    // Starting at the offset skips the properties inherited from the base classes.
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        names << QString::fromLatin1(meta.property(i).name());
    }
    EXPECT_EQ(names, QStringList({"Align", "Bitmap", "Height", "Width"}));
    EXPECT_TRUE(meta.property(meta.indexOfProperty("Bitmap")).isStored());
}

TEST(Wallpaper, PropertiesWrittenByNameReachTheControl) {
    QWidget parent;
    parent.resize(200, 100);
    auto* control = new TRyxWallPaperBMP(&parent);
    // Align comes first: while it is alClient, the parent's 200 x 100 would override the width and
    // height written next.
    ASSERT_TRUE(control->setProperty("Align", QVariant::fromValue(kelvo::alNone)));
    ASSERT_TRUE(control->setProperty("Width", 33));
    ASSERT_TRUE(control->setProperty("Height", 44));
    ASSERT_TRUE(control->setProperty("Bitmap", QPixmap::fromImage(coordinateTile(8, 9))));
    EXPECT_EQ(control->size(), QSize(33, 44));
    EXPECT_EQ(control->tile().width(), 8);
    EXPECT_EQ(control->tile().height(), 9);
}

// A bottom panel as the window has one: any widget carrying an Align value takes part.
QWidget* bottomPanel(QWidget* parent, int height) {
    auto* panel = new QWidget(parent);
    panel->resize(10, height);
    // A plain QWidget has no such property, so this adds a dynamic one; setProperty returns false
    // then, which is no failure here.
    panel->setProperty("Align", QVariant::fromValue(kelvo::alBottom));
    kelvo::trackAlignment(panel);
    return panel;
}

TEST(WallpaperAlignment, WallpaperFillsTheClientAreaAbovePanel1) {
    QWidget window;
    window.resize(346, 333);
    auto* wallpaper = new TRyxWallPaperBMP(&window);
    wallpaper->setGeometry(5, 5, 20, 20);
    QWidget* panel = bottomPanel(&window, 47);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // 333 - 47 = 286. The panel was made after the wallpaper but still gets its strip first, and
    // the wallpaper takes what is left.
    EXPECT_EQ(wallpaper->geometry(), QRect(0, 0, 346, 286));
    EXPECT_EQ(panel->geometry(), QRect(0, 286, 346, 47));

    window.resize(400, 300);
    EXPECT_EQ(wallpaper->geometry(), QRect(0, 0, 400, 253));
    EXPECT_EQ(panel->geometry(), QRect(0, 253, 400, 47));
}

TEST(WallpaperAlignment, WallpaperFollowsThePanelsHeight) {
    QWidget window;
    window.resize(346, 333);
    auto* wallpaper = new TRyxWallPaperBMP(&window);
    QWidget* panel = bottomPanel(&window, 47);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    panel->resize(panel->width(), 60);
    // 333 - 60 = 273, checked with no events processed in between, so the alignment has to follow
    // at once.
    EXPECT_EQ(wallpaper->geometry(), QRect(0, 0, 346, 273));
    panel->hide();
    EXPECT_EQ(wallpaper->geometry(), QRect(0, 0, 346, 333));
}

TEST(WallpaperAlignment, WindowPaintsTheTilesAboveThePanelOnly) {
    const QImage tile = kelvo::test::coordinateTile(114, 109);
    QWidget window;
    window.resize(346, 333);
    auto* wallpaper = new TRyxWallPaperBMP(&window);
    wallpaper->setBitmap(tile);
    bottomPanel(&window, 47);
    // The window is never shown, so the places are worked out here by an explicit call.
    kelvo::realignChildren(&window);

    QImage shown = kelvo::test::filledTarget(window.size());
    wallpaper->render(&shown, wallpaper->pos());
    // The bottom right pixel above the panel: 345 % 114 = 3 and 285 % 109 = 67.
    EXPECT_EQ(shown.pixel(345, 285), tile.pixel(345 % 114, 285 % 109));
    // The row just under the wallpaper keeps the filling; a single pixel serves as the sample,
    // which needs the filling to be the same at both places.
    EXPECT_EQ(shown.pixel(0, 286), kelvo::test::filledTarget({1, 1}).pixel(0, 0));
}

TEST(WallpaperAlignment, ChangingAlignRealignsAtOnce) {
    QWidget parent;
    parent.resize(80, 60);
    auto* wallpaper = new TRyxWallPaperBMP(&parent);
    EXPECT_EQ(wallpaper->geometry(), QRect(0, 0, 80, 60));
    wallpaper->setAlign(kelvo::alTop);
    // Top alignment keeps the full width of 80 but lets the height be chosen.
    wallpaper->setHeight(10);
    EXPECT_EQ(wallpaper->geometry(), QRect(0, 0, 80, 10));
}

}  // namespace
