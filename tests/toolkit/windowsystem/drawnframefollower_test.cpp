#include "toolkit/windowsystem/windows/drawnframefollower.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <memory>

#include "tests/support/namedrow.h"
#include "tests/support/qtvalues.h"
#include "tests/support/windowsten.h"

// The Windows frame follower on a real window, in Windows' order of events: made at the show
// event, before the native window is visible, it states the frame at once and confirms it from
// DWM when the window is exposed, with or without an activation.
namespace {

using kelvo::test::WindowsTen;

// Stands for a launch where Windows' foreground lock keeps the window from being activated.
struct NoActivation : QObject {
    bool eventFilter(QObject*, QEvent* e) override { return e->type() == QEvent::WindowActivate; }
};

// A window whose follower is made as the form makes its own: from its first show event.
struct FollowedWindow : QWidget {
    explicit FollowedWindow(int dpi) : dpi(dpi) { resize(346, 337); }
    void showEvent(QShowEvent* e) override {
        QWidget::showEvent(e);
        if (!follower) {
            auto calls = std::make_unique<WindowsTen>(dpi, this);
            system = calls.get();
            system->dwmFailures = dwmFailures;
            system->invisible = invisible.value_or(system->invisible);
            follower = new kelvo::DrawnFrameFollower(this, std::move(calls));
            changes = std::make_unique<QSignalSpy>(follower, &kelvo::FrameFollower::changed);
            atShow = follower->margins();
        }
    }
    int dpi;
    int dwmFailures = 0;
    std::optional<int> invisible;
    WindowsTen* system = nullptr;
    kelvo::DrawnFrameFollower* follower = nullptr;
    std::unique_ptr<QSignalSpy> changes;
    QMargins atShow;
};

struct Launch : kelvo::test::NamedRow {
    int dpi;
    bool activated;     // whether Windows activates the window at launch
    int dwmFailures;    // DWM's first reads that fail
    int invisibleLess;  // how much less than the system's metrics DWM leaves out
    QMargins atShow;    // the frame stated at the show
    QMargins shown;     // the frame once shown
    int changes;        // how often the frame was stated anew
};

class DrawnFrameFollowerTest : public testing::TestWithParam<Launch> {};

TEST_P(DrawnFrameFollowerTest, StatesTheFrameAtTheShowAndConfirmsItOnceShown) {
    const Launch& l = GetParam();
    FollowedWindow window(l.dpi);
    window.dwmFailures = l.dwmFailures;
    window.invisible = WindowsTen::at(l.dpi).invisible - l.invisibleLess;
    NoActivation notActivated;
    if (!l.activated) {
        // On the application, so that it is seen before the follower's own filter, which the
        // show event installs on the window later.
        QCoreApplication::instance()->installEventFilter(&notActivated);
    }
    window.show();
    if (l.activated) {
        window.activateWindow();
    }
    ASSERT_NE(window.follower, nullptr);
    EXPECT_TRUE(window.follower->known());
    EXPECT_EQ(window.atShow, l.atShow);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Confirmed from the exposure, or after the failed reads at the retries' pace.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.system->readsShown > 0; }))
        << "DWM not read once shown";
    EXPECT_EQ(window.follower->margins(), l.shown);
    EXPECT_EQ(window.changes->count(), l.changes);
    EXPECT_EQ(window.system->readsBeforeShown, 0) << "DWM read before the show";
    EXPECT_EQ(window.system->dwmFailures, 0) << "not read again after a failure";
}

INSTANTIATE_TEST_SUITE_P(
    Windows10And11, DrawnFrameFollowerTest,
    testing::Values(
        Launch{{"at_100_percent"}, 96, true, 0, 0, {1, 31, 1, 1}, {1, 31, 1, 1}, 0},
        Launch{{"at_125_percent_not_activated"}, 120, false, 0, 0, {1, 39, 1, 1}, {1, 39, 1, 1}, 0},
        Launch{
            {"at_150_percent_dwm_failing_once"}, 144, true, 1, 0, {1, 47, 1, 1}, {1, 47, 1, 1}, 0},
        Launch{{"at_175_percent_not_activated_dwm_failing_twice"},
               168,
               false,
               2,
               0,
               {1, 54, 1, 1},
               {1, 54, 1, 1},
               0},
        // DWM draws a 2 px line: corrected once it says so.
        Launch{{"at_125_percent_corrected"}, 120, false, 0, 1, {1, 39, 1, 1}, {2, 39, 2, 2}, 1}),
    kelvo::test::rowName);

TEST(DrawnFrameFollowerDpi, AChangeOfDpiStatesTheNewFrameAndConfirmsIt) {
    FollowedWindow window(96);
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.system->readsShown > 0; }));
    ASSERT_EQ(window.follower->margins(), QMargins(1, 31, 1, 1));
    // Windows sends WM_DPICHANGED, then Qt takes the window to its new size.
    window.follower->rescale(144);
    EXPECT_EQ(window.follower->margins(), QMargins(1, 47, 1, 1));
    EXPECT_EQ(window.changes->count(), 1);
    window.system->setDpi(144);
    window.system->invisible = 10;  // DWM's word differs: corrected once
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.system->readsShown > 1; }));
    EXPECT_EQ(window.follower->margins(), QMargins(2, 47, 2, 2));
    EXPECT_EQ(window.changes->count(), 2);
}

}  // namespace
