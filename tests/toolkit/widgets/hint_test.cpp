/*
 * Checks when the hint of a TLMDSpeedButton comes, how long it stays and how it looks. The fixture
 * shows a real window with one button; the tests enter, move over, press or leave that button and
 * run the event loop long enough for the hint's timers to fire. Where the time itself matters,
 * HintTimes records it from the show and hide events; the other tests shorten the pause with
 * setDelays() and ask whether the hint is there.
 */
#include "toolkit/widgets/hint.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <vector>

#include "tests/support/namedrow.h"
#include "tests/toolkit/widgets/looks.h"
#include "toolkit/widgets/lmdspeedbutton.h"

namespace {

const char* const kHint =
    "Рассчитать, сколько необходимо каналов для оповещения указанного количества абонентов за "
    "указанное время";

// How late a timer's event may come on a busy machine.
constexpr qint64 kSlackMs = 300;

// When the hint's window is shown and hidden, on a clock the test starts: the time is taken in
// the event that shows or hides it.
struct HintTimes : QObject {
    // Filtering on the application sees the events of all its widgets, the hint's window included,
    // even if that window is made later.
    explicit HintTimes(kelvo::Hint& hint) : hint(hint) { qApp->installEventFilter(this); }
    ~HintTimes() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (hint.window() && watched == hint.window()) {
            if (e->type() == QEvent::Show) {
                shown.push_back(clock.elapsed());
            } else if (e->type() == QEvent::Hide) {
                hidden.push_back(clock.elapsed());
            }
        }
        return false;
    }

    kelvo::Hint& hint;
    QElapsedTimer clock;
    std::vector<qint64> shown;
    std::vector<qint64> hidden;
};

class HintTest : public testing::Test {
protected:
    // A failed assertion here keeps the test body from running, so no timing is taken on a window
    // that never came up.
    void SetUp() override {
        window.resize(346, 100);
        button.setGeometry(8, 20, 330, 32);
        button.setCaption("Рассчитать количество каналов");
        button.setHint(kHint);
        button.setShowHint(true);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    kelvo::Hint& hint() { return button.hintControl(); }

    // The button is declared after its parent and so destroyed first; the window never deletes it
    // as a child.
    QWidget window;
    TLMDSpeedButton button{&window};
};

TEST_F(HintTest, AppearsAfterHalfASecondOfRestAndGoesAfterTwoAndAHalf) {
    HintTimes times(hint());
    // Started before the mouse enters, so shownAt can't come out shorter than the pause itself.
    times.clock.start();
    kelvo::test::enter(button, QPoint(40, 10));
    EXPECT_FALSE(hint().isShown());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !times.shown.empty(); }, 5000));
    EXPECT_EQ(kelvo::Hint::shown(), &hint());
    EXPECT_EQ(hint().window()->text(), kHint);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !times.hidden.empty(); }, 8000));
    EXPECT_EQ(kelvo::Hint::shown(), nullptr);
    const qint64 shownAt = times.shown.front();
    const qint64 shownFor = times.hidden.front() - shownAt;
    EXPECT_GE(shownAt, 500);
    EXPECT_LE(shownAt, 500 + kSlackMs);
    EXPECT_GE(shownFor, 2500);
    EXPECT_LE(shownFor, 2500 + kSlackMs);
    EXPECT_EQ(times.shown.size(), 1u);
    EXPECT_EQ(kelvo::Hint::kPauseMs, 500);
    EXPECT_EQ(kelvo::Hint::kHidePauseMs, 2500);
}

TEST_F(HintTest, IsDrawnInTheSystemsHintColours) {
    hint().setDelays(10, 2500);
    kelvo::test::enter(button, QPoint(40, 10));
    ASSERT_TRUE(QTest::qWaitFor([&] { return hint().isShown(); }, 2000));
    const QImage image = kelvo::test::render(*hint().window());
    kelvo::test::keep(image, "hint", 2);
    const QPalette system = QToolTip::palette();
    EXPECT_EQ(kelvo::test::at(image, 1, 1), system.color(QPalette::ToolTipBase));
    const QRect ink = kelvo::test::inkBox(image, system.color(QPalette::ToolTipBase),
                                          image.rect().adjusted(1, 1, -2, -2));
    ASSERT_FALSE(ink.isEmpty());
    // Smoothed glyphs blend into the ground, so a single pixel of the exact text colour is enough.
    bool textColour = false;
    for (int x = ink.left(); x <= ink.right() && !textColour; ++x) {
        for (int y = ink.top(); y <= ink.bottom() && !textColour; ++y) {
            textColour = kelvo::test::at(image, x, y) == system.color(QPalette::ToolTipText);
        }
    }
    EXPECT_TRUE(textColour);
    // The whole text fits, wrapped only where the screen is too narrow for one line.
    const QLabel* label = hint().window();
    const QRect room = label->contentsRect().marginsRemoved(
        QMargins(label->margin(), label->margin(), label->margin(), label->margin()));
    EXPECT_TRUE(
        room.contains(QFontMetrics(label->font()).boundingRect(room, Qt::TextWordWrap, kHint)));
    kelvo::test::leave(button);
    EXPECT_FALSE(hint().isShown());
}

struct ShowRow : kelvo::test::NamedRow {
    bool showHint;
    const char* text;
    bool shown;
};
class WhenShown : public HintTest, public testing::WithParamInterface<ShowRow> {};

TEST_P(WhenShown, OnlyWithShowHintOnAndAText) {
    button.setShowHint(GetParam().showHint);
    button.setHint(GetParam().text);
    hint().setDelays(20, 2500);
    kelvo::test::enter(button, QPoint(40, 10));
    // 150 ms is well past the pause of 20, so a missing hint is not just late, and well short of
    // 2500, so a hint that came is still up.
    QTest::qWait(150);
    EXPECT_EQ(hint().isShown(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Settings, WhenShown,
                         testing::Values(ShowRow{"on_with_text", true, "Рассчитать", true},
                                         ShowRow{"off_with_text", false, "Рассчитать", false},
                                         ShowRow{"on_without_text", true, "", false}),
                         kelvo::test::rowName);

TEST_F(HintTest, LeavingOrPressingBeforeThePauseShowsNothing) {
    hint().setDelays(60, 2500);
    kelvo::test::enter(button, QPoint(40, 10));
    kelvo::test::leave(button);
    // The first rest is ended by leaving and this second one by the press; the 200 ms after that
    // give either timer time to fire if it was left running.
    kelvo::test::enter(button, QPoint(40, 10));
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(40, 10));
    QTest::qWait(200);
    EXPECT_FALSE(hint().isShown());
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(40, 10));
}

TEST_F(HintTest, MovingTheMouseStartsTheRestAgain) {
    hint().setDelays(150, 2500);
    HintTimes times(hint());
    qint64 movedAt = -1;
    // A timer moves the mouse: should the test be held up, it still comes before the hint's
    // own, later, timer.
    QObject mover;
    times.clock.start();
    kelvo::test::enter(button, QPoint(40, 10));
    // mover is the timer's context: if an assertion ends the test early, it is destroyed before
    // the locals the lambda refers to, and the call is dropped.
    QTimer::singleShot(100, Qt::PreciseTimer, &mover, [&] {
        movedAt = times.clock.elapsed();
        kelvo::test::hover(button, QPoint(60, 10));
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !times.shown.empty(); }, 5000));
    // Still -1 if the hint came before the move.
    ASSERT_GE(movedAt, 100);
    // A pause counted from the entry would end at 150, some 50 ms after the move; counted from the
    // move at 100 it ends at about 250.
    EXPECT_GE(times.shown.front() - movedAt, 150);
    EXPECT_LE(times.shown.front() - movedAt, 150 + kSlackMs);
}

}  // namespace
