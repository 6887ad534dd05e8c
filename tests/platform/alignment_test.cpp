#include "platform/alignment.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include "controls/RyxWallPaperBMP.h"
#include "tests/support/namedrow.h"
#include "tests/support/tiles.h"

namespace {

// A bottom panel as the window has one: any widget carrying an Align value takes part.
QWidget* bottomPanel(QWidget* parent, int height) {
    auto* panel = new QWidget(parent);
    panel->resize(10, height);
    panel->setProperty("Align", QVariant::fromValue(kelvo::alBottom));
    kelvo::trackAlignment(panel);
    return panel;
}

TEST(Alignment, WallpaperFillsTheClientAreaAbovePanel1) {
    QWidget window;
    window.resize(346, 333);
    auto* wallpaper = new TRyxWallPaperBMP(&window);
    wallpaper->setGeometry(5, 5, 20, 20);
    QWidget* panel = bottomPanel(&window, 47);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    EXPECT_EQ(wallpaper->geometry(), QRect(0, 0, 346, 286));
    EXPECT_EQ(panel->geometry(), QRect(0, 286, 346, 47));

    window.resize(400, 300);
    EXPECT_EQ(wallpaper->geometry(), QRect(0, 0, 400, 253));
    EXPECT_EQ(panel->geometry(), QRect(0, 253, 400, 47));
}

TEST(Alignment, WallpaperFollowsThePanelsHeight) {
    QWidget window;
    window.resize(346, 333);
    auto* wallpaper = new TRyxWallPaperBMP(&window);
    QWidget* panel = bottomPanel(&window, 47);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    panel->resize(panel->width(), 60);
    EXPECT_EQ(wallpaper->geometry(), QRect(0, 0, 346, 273));
    panel->hide();
    EXPECT_EQ(wallpaper->geometry(), QRect(0, 0, 346, 333));
}

TEST(Alignment, WindowPaintsTheTilesAboveThePanelOnly) {
    const QImage tile = kelvo::test::coordinateTile(114, 109);
    QWidget window;
    window.resize(346, 333);
    auto* wallpaper = new TRyxWallPaperBMP(&window);
    wallpaper->setBitmap(tile);
    bottomPanel(&window, 47);
    kelvo::realignChildren(&window);

    QImage shown = kelvo::test::filledTarget(window.size());
    wallpaper->render(&shown, wallpaper->pos());
    EXPECT_EQ(shown.pixel(345, 285), tile.pixel(345 % 114, 285 % 109));
    EXPECT_EQ(shown.pixel(0, 286), kelvo::test::filledTarget({1, 1}).pixel(0, 0));
}

struct Child {
    kelvo::TAlign align;
    QRect initial;
};

struct LayoutCase : kelvo::test::NamedRow {
    QSize parent;
    std::vector<Child> children;  // in creation order
    std::vector<QRect> expected;
};

class RealignChildren : public testing::TestWithParam<LayoutCase> {};

TEST_P(RealignChildren, PlacesEachChildByItsAlign) {
    const LayoutCase& c = GetParam();
    QWidget parent;
    parent.resize(c.parent);
    std::vector<QWidget*> children;
    for (const Child& child : c.children) {
        auto* widget = new QWidget(&parent);
        widget->setGeometry(child.initial);
        widget->setProperty("Align", QVariant::fromValue(child.align));
        children.push_back(widget);
    }
    kelvo::realignChildren(&parent);
    for (std::size_t i = 0; i < children.size(); ++i) {
        EXPECT_EQ(children[i]->geometry(), c.expected[i]) << "child " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, RealignChildren,
    testing::Values(LayoutCase{"bottoms_stack_upwards_in_creation_order",
                               {100, 100},
                               {{kelvo::alBottom, {0, 0, 5, 10}}, {kelvo::alBottom, {0, 0, 5, 20}}},
                               {{0, 90, 100, 10}, {0, 70, 100, 20}}},
                    LayoutCase{"tops_stack_downwards_in_creation_order",
                               {100, 100},
                               {{kelvo::alTop, {3, 3, 5, 10}}, {kelvo::alTop, {3, 3, 5, 20}}},
                               {{0, 0, 100, 10}, {0, 10, 100, 20}}},
                    LayoutCase{"client_created_first_fills_what_top_and_bottom_leave",
                               {100, 100},
                               {{kelvo::alClient, {1, 1, 1, 1}},
                                {kelvo::alBottom, {0, 0, 5, 30}},
                                {kelvo::alTop, {0, 0, 5, 15}}},
                               {{0, 15, 100, 55}, {0, 70, 100, 30}, {0, 0, 100, 15}}},
                    LayoutCase{"unaligned_child_keeps_its_place",
                               {100, 100},
                               {{kelvo::alNone, {7, 8, 9, 10}}, {kelvo::alClient, {1, 1, 1, 1}}},
                               {{7, 8, 9, 10}, {0, 0, 100, 100}}},
                    LayoutCase{"panels_taller_than_the_parent_leave_client_empty",
                               {50, 40},
                               {{kelvo::alClient, {1, 1, 1, 1}}, {kelvo::alBottom, {0, 0, 5, 60}}},
                               {{0, 0, 50, 0}, {0, -20, 50, 60}}}),
    kelvo::test::rowName);

TEST(Alignment, ChangingAlignRealignsAtOnce) {
    QWidget parent;
    parent.resize(80, 60);
    auto* wallpaper = new TRyxWallPaperBMP(&parent);
    EXPECT_EQ(wallpaper->geometry(), QRect(0, 0, 80, 60));
    wallpaper->setAlign(kelvo::alTop);
    wallpaper->setHeight(10);
    EXPECT_EQ(wallpaper->geometry(), QRect(0, 0, 80, 10));
}

}  // namespace
