#include "toolkit/windowsystem/windows/drawnframe.h"

#include <gtest/gtest.h>

#include "tests/support/namedrow.h"
#include "tests/support/qtvalues.h"
#include "tests/support/windowsten.h"

// The frame Windows draws, in Windows 10 and 11's order: what Windows computes for the window's
// styles at its DPI until the window is shown, DWM's bounds from then on, never DWM's bounds
// of a window not yet shown (they are the window's rectangle then).
namespace {

using kelvo::test::WindowsTen;

// A client area of the design's 346 x 337 somewhere on the screen.
const QRect kClient(QPoint(300, 200), QSize(346, 337));

struct Scaling : kelvo::test::NamedRow {
    int dpi;
    QMargins windowRect;  // the window's rectangle around the client area (AdjustWindowRectEx)
    QMargins drawn;       // what an operator sees of the frame: DWM's bounds once shown
};

// Windows 10 and 11's numbers per DPI (WindowsTen::at names their source): the sizing border
// and padding left, right and below, the caption above; all of them invisible but the 1 px line.
const Scaling kScalings[] = {
    {{"at_100_percent"}, 96, {8, 31, 8, 8}, {1, 31, 1, 1}},
    {{"at_125_percent"}, 120, {10, 39, 10, 10}, {1, 39, 1, 1}},
    {{"at_150_percent"}, 144, {12, 47, 12, 12}, {1, 47, 1, 1}},
    {{"at_175_percent"}, 168, {14, 54, 14, 14}, {1, 54, 1, 1}},
};

struct Windows {
    explicit Windows(int dpi)
        : system(
              dpi, [] { return kClient; }, [this] { return shown; }) {}
    bool shown = false;
    WindowsTen system;
};

class DrawnFrameTest : public testing::TestWithParam<Scaling> {};

TEST_P(DrawnFrameTest, BeforeTheShowIsWhatWindowsComputesForTheStylesLessTheInvisibleBorder) {
    const Scaling& s = GetParam();
    Windows windows(s.dpi);
    ASSERT_EQ(windows.system.windowRect(), kClient.marginsAdded(s.windowRect));
    kelvo::DrawnFrame frame(windows.system);
    EXPECT_EQ(frame.margins(), s.drawn);
    EXPECT_FALSE(frame.confirm()) << "confirmed by a window not shown";
    EXPECT_FALSE(frame.confirmed());
    EXPECT_EQ(frame.margins(), s.drawn);
    EXPECT_EQ(windows.system.readsBeforeShown, 0) << "DWM read before the show";
}

TEST_P(DrawnFrameTest, OnceShownIsConfirmedByDwmWithoutAChange) {
    const Scaling& s = GetParam();
    Windows windows(s.dpi);
    kelvo::DrawnFrame frame(windows.system);
    windows.shown = true;
    EXPECT_FALSE(frame.confirm()) << "the frame predicted differs from DWM's";
    EXPECT_TRUE(frame.confirmed());
    EXPECT_EQ(frame.margins(), s.drawn);
}

TEST_P(DrawnFrameTest, ADwmReadThatFailsLeavesThePredictionToBeConfirmedLater) {
    const Scaling& s = GetParam();
    Windows windows(s.dpi);
    windows.system.dwmFailures = 1;
    kelvo::DrawnFrame frame(windows.system);
    windows.shown = true;
    EXPECT_FALSE(frame.confirm());
    EXPECT_FALSE(frame.confirmed());
    EXPECT_EQ(frame.margins(), s.drawn);
    EXPECT_FALSE(frame.confirm());
    EXPECT_TRUE(frame.confirmed());
    EXPECT_EQ(frame.margins(), s.drawn);
}

TEST_P(DrawnFrameTest, AFrameDwmDrawsOtherwiseIsCorrectedOnce) {
    const Scaling& s = GetParam();
    Windows windows(s.dpi);
    // A theme drawing no line: the whole sizing border is invisible.
    windows.system.invisible = s.windowRect.left();
    kelvo::DrawnFrame frame(windows.system);
    windows.shown = true;
    EXPECT_TRUE(frame.confirm());
    const QMargins corrected(0, s.drawn.top(), 0, 0);
    EXPECT_EQ(frame.margins(), corrected);
    windows.system.invisible = s.windowRect.left() - 1;
    EXPECT_FALSE(frame.confirm()) << "corrected more than once";
    EXPECT_EQ(frame.margins(), corrected);
}

TEST_P(DrawnFrameTest, WithoutCompositionTheWindowsRectangleIsTheFrame) {
    const Scaling& s = GetParam();
    Windows windows(s.dpi);
    windows.system.composition = false;
    kelvo::DrawnFrame frame(windows.system);
    EXPECT_EQ(frame.margins(), s.windowRect);
    windows.shown = true;
    EXPECT_FALSE(frame.confirm());
    EXPECT_TRUE(frame.confirmed());
    EXPECT_EQ(frame.margins(), s.windowRect);
}

TEST_P(DrawnFrameTest, AChangeOfDpiIsWorkedOutAnewAndConfirmedAgain) {
    const Scaling& s = GetParam();
    Windows windows(96);
    kelvo::DrawnFrame frame(windows.system);
    windows.shown = true;
    frame.confirm();
    ASSERT_TRUE(frame.confirmed());
    // Windows tells the new DPI before it resizes the window, which then has the new frame.
    EXPECT_EQ(frame.rescale(s.dpi), s.dpi != 96);
    EXPECT_EQ(frame.margins(), s.drawn);
    EXPECT_FALSE(frame.confirmed());
    windows.system.setDpi(s.dpi);
    EXPECT_FALSE(frame.confirm());
    EXPECT_TRUE(frame.confirmed());
    EXPECT_EQ(frame.margins(), s.drawn);
}

INSTANTIATE_TEST_SUITE_P(Windows10And11, DrawnFrameTest, testing::ValuesIn(kScalings),
                         kelvo::test::rowName);

}  // namespace
