#include "toolkit/windowsystem/windows/visibleframe.h"

#include <gtest/gtest.h>

#include <optional>

#include "tests/support/namedrow.h"
#include "tests/support/qtvalues.h"

// The frame Windows draws: the window's rectangle less the invisible resize borders where the
// desktop window manager says where it draws, the window's rectangle where it says nothing sane.
namespace {

// A client area of the design's 346 x 337 somewhere on the screen.
const QRect kClient(QPoint(300, 200), QSize(346, 337));

struct FrameCase : kelvo::test::NamedRow {
    QMargins window;                // the window's rectangle around the client area
    std::optional<QMargins> drawn;  // DWM's drawn bounds around it, if it gives them
    QMargins expected;
};

class VisibleFrameTest : public testing::TestWithParam<FrameCase> {};

TEST_P(VisibleFrameTest, IsTheFrameThatIsDrawn) {
    const FrameCase& c = GetParam();
    std::optional<QRect> drawn;
    if (c.drawn) {
        drawn = kClient.marginsAdded(*c.drawn);
    }
    EXPECT_EQ(kelvo::VisibleFrame(kClient.marginsAdded(c.window), kClient, drawn).margins(),
              c.expected);
}

// Windows 10 and 11 draw a 1 px border beside 7 px (100 %), 9 px (125 %) and 10 px (150 %) of
// invisible resize border; the caption grows with the scale.
INSTANTIATE_TEST_SUITE_P(
    Windows, VisibleFrameTest,
    testing::Values(
        FrameCase{
            {"windows_10_at_100_percent"}, {8, 31, 8, 8}, QMargins(1, 31, 1, 1), {1, 31, 1, 1}},
        FrameCase{
            {"windows_11_at_125_percent"}, {10, 38, 10, 10}, QMargins(1, 38, 1, 1), {1, 38, 1, 1}},
        FrameCase{
            {"windows_11_at_150_percent"}, {11, 45, 11, 11}, QMargins(1, 45, 1, 1), {1, 45, 1, 1}},
        // wine, and Windows without composition: the window's rectangle is what is drawn.
        FrameCase{{"drawn_bounds_are_the_windows_rectangle"},
                  {4, 23, 4, 4},
                  QMargins(4, 23, 4, 4),
                  {4, 23, 4, 4}},
        FrameCase{{"no_drawn_bounds"}, {4, 23, 4, 4}, std::nullopt, {4, 23, 4, 4}},
        // Bounds that would cut into the client area or reach past the window are not a frame.
        FrameCase{{"drawn_bounds_inside_the_client_area_are_ignored"},
                  {8, 31, 8, 8},
                  QMargins(-2, 31, 1, 1),
                  {8, 31, 8, 8}},
        FrameCase{{"drawn_bounds_past_the_window_are_ignored"},
                  {8, 31, 8, 8},
                  QMargins(1, 40, 1, 1),
                  {8, 31, 8, 8}}),
    kelvo::test::rowName);

}  // namespace
