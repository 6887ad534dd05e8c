#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include <qpa/qwindowsysteminterface.h>
#include "app/main.h"
#include "tests/support/namedrow.h"
#include "tests/support/outerframe.h"
#include "tests/support/qtvalues.h"
#include "tests/support/windowsten.h"
#include "toolkit/windowsystem/framefollower.h"
#include "toolkit/windowsystem/standinfonts.h"
#include "toolkit/windowsystem/windows/drawnframefollower.h"
#include "ui_main.h"

// TForm's first paint, held until the first activation and the manager's frame, and a size the
// manager forces taken back: on the program's window, whose first activation locks its size.
namespace {

// Records the window's size, and the time on a clock started with it, whenever any part of the
// window is painted.
struct PaintSizes : QObject {
    explicit PaintSizes(QWidget* window) : window(window) {
        qApp->installEventFilter(this);
        clock.start();
    }
    QWidget* window;
    QElapsedTimer clock;
    std::vector<QSize> sizes;
    std::vector<qint64> times;
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == window) {
            sizes.push_back(window->size());
            times.push_back(clock.elapsed());
        }
        return false;
    }
    bool waitForOne() {
        return QTest::qWaitFor([&] { return !sizes.empty(); }, 3000);
    }
};

// Records each place and size the window takes, as a window manager would be asked for them.
struct GeometrySteps : QObject {
    explicit GeometrySteps(QWidget* window) : window(window) { window->installEventFilter(this); }
    QWidget* window;
    std::vector<QRect> steps;
    bool eventFilter(QObject*, QEvent* e) override {
        if ((e->type() == QEvent::Move || e->type() == QEvent::Resize) &&
            (steps.empty() || steps.back() != window->geometry())) {
            steps.push_back(window->geometry());
        }
        return false;
    }
};

// Stands for a window manager that never activates the window.
struct NoActivation : QObject {
    bool eventFilter(QObject*, QEvent* e) override { return e->type() == QEvent::WindowActivate; }
};

// The program's window, shown where the frame is known before mapping (here: none) and under a
// manager that does not activate it (yet).
struct FirstPaint : testing::Test {
    struct Fonts {
        Fonts() { kelvo::StandInFonts::install(); }
    } fonts;
    FirstPaint() { window.installEventFilter(&notYet); }
    TForm1 window{120};
    NoActivation notYet;
    PaintSizes paints{&window};
};

TEST_F(FirstPaint, TheLockRunsInsideTheShowingSoOnlyTheLockedSizeIsPainted) {
    window.show();
    // Locked before anything is drawn, with no activation: 348 outer, less the platform's frame.
    const int frame = kelvo::test::outerFrame(window).width() - window.geometry().width();
    const QSize locked(348 - frame, 337);
    EXPECT_EQ(window.size(), locked) << "not locked when shown";
    ASSERT_TRUE(paints.waitForOne()) << "not painted without an activation";
    for (const QSize& s : paints.sizes) {
        EXPECT_EQ(s, locked);
    }
}

// Stands for a window manager that states the frame when the test says, as kwin and fluxbox do
// after mapping, or never (weston's X11 manager publishes none).
struct ManagerFrame : kelvo::FrameFollower {
    explicit ManagerFrame(QWidget* window) : FrameFollower(window) { latest = this; }
    ~ManagerFrame() override { latest = nullptr; }
    QMargins margins() const override { return frame; }
    bool known() const override { return isKnown; }
    std::optional<QMargins> predicted() const override { return prediction; }
    bool readyToMap() const override { return hasAnswered; }
    void publish(const QMargins& f) {
        frame = f;
        isKnown = true;
        emit changed();
    }
    void answer() {
        hasAnswered = true;
        emit readyToMapChanged();
    }
    QMargins frame;
    bool isKnown = false;
    bool hasAnswered = !answerLater;
    std::optional<QMargins> prediction = predictNext;
    static inline ManagerFrame* latest = nullptr;
    // What the next one made is like: a manager still to answer, a frame to predict by.
    static inline bool answerLater = false;
    static inline std::optional<QMargins> predictNext;
};

struct LateFrame : testing::Test {
    void SetUp() override {
        kelvo::StandInFonts::install();
        TForm::setFollowerMaker([](QWidget* w) { return new ManagerFrame(w); });
    }
    void TearDown() override {
        TForm::setFollowerMaker({});
        ManagerFrame::answerLater = false;
        ManagerFrame::predictNext.reset();
    }
    // Where the rule puts the client of a window of the design's 346 x 333 in this frame: centred,
    // or at the screen's edge on a screen too small for it (the minimal platform's 240 x 320).
    static QPoint centredClient(const QMargins& f) {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const QSize outer(346 + f.left() + f.right(), 333 + f.top() + f.bottom());
        return {std::max(0, (screen.width() - outer.width()) / 2) + f.left(),
                std::max(0, (screen.height() - outer.height()) / 2) + f.top()};
    }
};

TEST_F(LateFrame, TheLockAndThePaintWaitForTheFrame) {
    TForm1 window(120);
    PaintSizes paints(&window);
    window.show();
    ASSERT_NE(ManagerFrame::latest, nullptr);
    QApplication::setActiveWindow(&window);
    // Activated, well past the confirmation's wait, and still no frame: neither lock nor paint.
    QTest::qWait(kelvo::Placement::kConfirmWaitMs + 200);
    EXPECT_TRUE(paints.sizes.empty()) << "painted before the frame was known";
    EXPECT_EQ(window.Constraints().maxWidth(), 0) << "locked before the frame was known";
    EXPECT_EQ(QApplication::focusWidget(), window.controls().MessageLength);
    EXPECT_EQ(window.controls().MessageLength->selectedText(), QString("15"));
    const QMargins frame(1, 20, 1, 1);  // left, top, right, bottom
    GeometrySteps steps(&window);
    ManagerFrame::latest->publish(frame);
    ASSERT_TRUE(paints.waitForOne());
    // Centred by the frame as stated, then locked by it: 348 outer, the height by the frame.
    EXPECT_EQ(window.geometry().topLeft(), centredClient(frame));
    EXPECT_EQ(window.width(), 348 - 2);
    EXPECT_EQ(window.height(), 248 + 32 + 47 + 10);
    // Moved and resized at once, as the manager is asked to, not a step at a time.
    EXPECT_EQ(steps.steps, std::vector<QRect>{window.geometry()});
    EXPECT_EQ(window.Constraints().maxHeight(), 21 + 337);
    for (const QSize& s : paints.sizes) {
        EXPECT_EQ(s, window.size());
    }
}

// A manager asked about the frame before the map (openbox, metacity): the event loop runs on
// while it answers, and the window is mapped once it has, locked by the frame it gave.
TEST_F(LateFrame, TheMapWaitsForTheManagersAnswerWithoutBlocking) {
    ManagerFrame::answerLater = true;
    TForm1 window(120);
    PaintSizes paints(&window);
    window.show();
    ASSERT_NE(ManagerFrame::latest, nullptr);
    EXPECT_FALSE(window.isVisible()) << "shown before the manager answered";
    bool loopRan = false;
    QTimer::singleShot(50, [&] {
        loopRan = true;
        ManagerFrame::latest->publish({1, 20, 1, 1});
        ManagerFrame::latest->answer();
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isVisible(); }));
    EXPECT_TRUE(loopRan);
    EXPECT_EQ(window.size(), QSize(348 - 2, 337)) << "not locked by the answer inside the showing";
    ASSERT_TRUE(paints.waitForOne());
    for (const QSize& s : paints.sizes) {
        EXPECT_EQ(s, window.size());
    }
}

// kwin and fluxbox say the frame only after the map: another window's frame locks the window
// inside the showing, and painting waits for the manager's word; one that confirms it moves
// and resizes nothing.
TEST_F(LateFrame, APredictedFrameLocksInsideTheShowingAndTheWordConfirmsIt) {
    const QMargins frame(1, 20, 1, 1);
    ManagerFrame::predictNext = frame;
    TForm1 window(120);
    PaintSizes paints(&window);
    window.show();
    EXPECT_EQ(window.size(), QSize(348 - 2, 337)) << "not locked inside the showing";
    EXPECT_EQ(window.geometry().topLeft(), centredClient(frame));
    QTest::qWait(kelvo::Placement::kConfirmWaitMs + 100);
    EXPECT_TRUE(paints.sizes.empty()) << "painted by a frame only predicted";
    GeometrySteps steps(&window);
    ManagerFrame::latest->publish(frame);
    ASSERT_TRUE(paints.waitForOne());
    EXPECT_TRUE(steps.steps.empty()) << "moved or resized once the prediction was confirmed";
    for (const QSize& s : paints.sizes) {
        EXPECT_EQ(s, QSize(348 - 2, 337));
    }
}

TEST_F(LateFrame, WithNoFramePublishedNoControlIsCutOff) {
    TForm1 window(120);
    window.show();
    ManagerFrame::latest->publish({});
    QApplication::setActiveWindow(&window);
    QCoreApplication::processEvents();
    const Ui::TForm1& c = window.controls();
    EXPECT_EQ(window.width(), c.But2->x() + c.But2->width() + 10);
    EXPECT_EQ(window.geometry().topLeft(), centredClient({}));
}

// Windows 10 and 11 in their order of events, through the Windows frame follower's seam: the
// follower made at the show event states the frame Windows computes for the window's styles at
// its DPI, less the invisible resize borders, and DWM's bounds confirm or correct it once the
// window is shown (WindowsTen). wine has no invisible part, so only these numbers show whether
// the lock counts what is drawn.
struct WindowsLaunch : kelvo::test::NamedRow {
    int ppi;
    bool activated;     // Windows' foreground lock may keep the window from being activated
    int invisibleLess;  // how much less than the metrics' invisible border DWM leaves out
    QSize client;       // at the first paint and after the activation
};

struct WindowsFrame : testing::TestWithParam<WindowsLaunch> {
    void SetUp() override {
        kelvo::StandInFonts::install();
        TForm::setFollowerMaker([this](QWidget* w) {
            auto calls = std::make_unique<kelvo::test::WindowsTen>(GetParam().ppi, w);
            system = calls.get();
            system->invisible -= GetParam().invisibleLess;
            follower = new kelvo::DrawnFrameFollower(w, std::move(calls));
            return follower;
        });
    }
    void TearDown() override { TForm::setFollowerMaker({}); }
    // Every control inside the client area, the outer width drawn the design's: But2's right
    // edge and its 10 px margin, and the drawn frame's sides.
    static void expectNothingCut(const TForm1& window, int drawnSides) {
        const Ui::TForm1& c = window.controls();
        EXPECT_EQ(window.width() + drawnSides, c.But2->x() + c.But2->width() + 10) << "outer width";
        for (const QWidget* w :
             window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (w->isVisible()) {
                EXPECT_LE(w->geometry().right(), window.rect().right())
                    << w->objectName().toStdString() << " is cut off";
                EXPECT_LE(w->geometry().bottom(), window.rect().bottom())
                    << w->objectName().toStdString() << " is cut off";
            }
        }
    }
    kelvo::test::WindowsTen* system = nullptr;
    kelvo::DrawnFrameFollower* follower = nullptr;
};

TEST_P(WindowsFrame, TheFirstPaintIsAtTheLockedSizeWithNothingCut) {
    const WindowsLaunch& l = GetParam();
    TForm1 window(l.ppi);
    NoActivation notActivated;
    if (!l.activated) {
        // On the application, so that it is seen before the follower's own filter, which the
        // show event installs on the window later.
        QCoreApplication::instance()->installEventFilter(&notActivated);
    }
    PaintSizes paints(&window);
    window.show();
    ASSERT_NE(follower, nullptr);
    ASSERT_TRUE(paints.waitForOne());
    EXPECT_TRUE(QTest::qWaitFor([&] { return system->readsShown > 0; })) << "DWM not read";
    EXPECT_EQ(system->readsBeforeShown, 0) << "DWM read before the show";
    QCoreApplication::processEvents();
    for (const QSize& s : paints.sizes) {
        EXPECT_EQ(s, l.client) << "painted at another size";
    }
    EXPECT_EQ(window.size(), l.client);
    expectNothingCut(window, 2 * (1 + l.invisibleLess));
    if (l.activated) {
        QApplication::setActiveWindow(&window);
        QCoreApplication::processEvents();
        EXPECT_EQ(window.size(), l.client) << "after the activation";
        expectNothingCut(window, 2 * (1 + l.invisibleLess));
    }
}

TEST_P(WindowsFrame, AfterAChangeOfDpiNothingIsCut) {
    const WindowsLaunch& l = GetParam();
    TForm1 window(l.ppi);
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return system->readsShown > 0; }));
    QApplication::setActiveWindow(&window);
    QCoreApplication::processEvents();
    // To a monitor at 175 % or, from there, at 100 %: Windows tells the DPI, then Qt takes the
    // window to its new size, whose frame DWM then gives.
    const int dpi = l.ppi == 168 ? 96 : 168;
    follower->rescale(dpi);
    system->setDpi(dpi);
    system->invisible -= l.invisibleLess;
    const int reads = system->readsShown;
    ASSERT_TRUE(QTest::qWaitFor([&] { return system->readsShown > reads; })) << "not confirmed";
    QCoreApplication::processEvents();
    EXPECT_EQ(window.width(), l.client.width());
    expectNothingCut(window, 2 * (1 + l.invisibleLess));
}

// The client area at 100, 125, 150 and 175 %: the design's outer width less the 1 px line
// drawn each side, the design's height. At 175 % the form's face has no larger bitmap size than
// at 150 % (its text is as high), so the form keeps the 150 % size.
INSTANTIATE_TEST_SUITE_P(
    Windows10And11, WindowsFrame,
    testing::Values(WindowsLaunch{{"at_100_percent"}, 96, true, 0, {283, 277}},
                    WindowsLaunch{{"at_100_percent_not_activated"}, 96, false, 0, {283, 277}},
                    WindowsLaunch{{"at_125_percent"}, 120, true, 0, {346, 337}},
                    WindowsLaunch{{"at_125_percent_not_activated"}, 120, false, 0, {346, 337}},
                    WindowsLaunch{{"at_150_percent"}, 144, true, 0, {431, 418}},
                    WindowsLaunch{{"at_150_percent_not_activated"}, 144, false, 0, {431, 418}},
                    WindowsLaunch{{"at_175_percent"}, 168, true, 0, {431, 418}},
                    WindowsLaunch{{"at_175_percent_not_activated"}, 168, false, 0, {431, 418}},
                    // DWM draws a 2 px line, not the metrics' 1 px: corrected once shown.
                    WindowsLaunch{{"at_125_percent_corrected"}, 120, true, 1, {344, 336}},
                    WindowsLaunch{
                        {"at_125_percent_corrected_not_activated"}, 120, false, 1, {344, 336}}),
    kelvo::test::rowName);

TEST_F(LateFrame, ASizeTheManagerForcesIsTakenBackUnpainted) {
    TForm1 window(120);
    window.show();
    ManagerFrame::latest->publish({1, 20, 1, 1});
    QApplication::setActiveWindow(&window);
    PaintSizes paints(&window);
    ASSERT_TRUE(paints.waitForOne());
    const QRect locked = window.geometry();
    // As fluxbox maximises a fixed window: the whole screen, minimum and maximum ignored.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    paints.sizes.clear();
    QWindowSystemInterface::handleGeometryChange<QWindowSystemInterface::SynchronousDelivery>(
        window.windowHandle(), screen.adjusted(1, 20, -1, -1));
    QTest::qWait(kelvo::Placement::kRestoreWaitMs * 2);
    EXPECT_EQ(window.geometry(), locked);
    for (const QSize& s : paints.sizes) {
        EXPECT_EQ(s, locked.size()) << "painted stretched";
    }
}

}  // namespace
