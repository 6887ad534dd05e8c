/*
 * Drives two spin fields in one window with simulated keys and clicks, and checks their text,
 * value, change signals, beeps, focus, size and painted pixels. The shared fixture gives each test
 * fresh fields, puts the focus on the second one and gathers the change signals of both in one
 * string, so a test can check their order as well as their number. Tests that start from a given
 * text put it in through the fixture's helper, which empties that string afterwards. The
 * parameterised suites derive from the same fixture and take their cases from named rows. The look
 * tests render a field and examine the image pixel by pixel.
 */
#include "toolkit/widgets/rxspinedit.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "calc/rgb.h"
#include "tests/support/namedrow.h"
#include "tests/toolkit/widgets/looks.h"
#include "toolkit/widgets/beep.h"

namespace {

using Half = TRxSpinEdit::Half;

// A window that notes every key that reaches it.
class KeyWindow : public QWidget {
public:
    int keys = 0;

protected:
    // Qt hands a key on to the parent when the focused child ignores it, so a count above zero
    // means the field let a key through.
    void keyPressEvent(QKeyEvent* event) override {
        ++keys;
        QWidget::keyPressEvent(event);
    }
};

// Field a, with range 1 to 36 and value 4, is the one mostly tested. Field b, with range 1 to 120
// and value 15, is the place the focus comes from or goes to.
class SpinEditTest : public testing::Test {
protected:
    void SetUp() override {
        window.resize(240, 120);
        a.setGeometry(10, 10, 95, 24);
        a.setMinValue(1);
        a.setMaxValue(36);
        a.setValue(4);
        b.setGeometry(10, 60, 95, 24);
        b.setMinValue(1);
        b.setMaxValue(120);
        b.setValue(15);
        // Connected after the starting values are written, so those writes leave no letters in the
        // log.
        QObject::connect(&a, &TRxSpinEdit::changed, [this] { log += "a"; });
        QObject::connect(&b, &TRxSpinEdit::changed, [this] { log += "b"; });
        // The hook captures this fixture, so it must not outlive it: the previous hook is kept
        // here and put back in TearDown.
        previousBeep = kelvo::Beep::setHook([this] { ++beeps; });
        window.show();
        window.activateWindow();
        // A widget reports hasFocus() only in the active window, so without this wait the focus
        // checks would depend on how quickly the window comes up.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        b.setFocus();
        // Drops any letters that showing the window and moving the focus may have logged, so each
        // test starts from an empty log.
        log.clear();
    }
    void TearDown() override { kelvo::Beep::setHook(previousBeep); }

    // A point on the button, x from its left edge and dy pixels below its rising diagonal.
    static QPoint onButton(const TRxSpinEdit& field, int x, int dy) {
        // The diagonal rises from the bottom left corner to the top right one, so its row falls by
        // one as x grows by one. On a button of side 21, x = 2 and dy = -4 give row 20 - 2 - 4 =
        // 14, in the upper left half. With x = 18 and dy = 3 the row is 20 - 18 + 3 = 5, in the
        // lower right half.
        const QRect r = field.buttonRect();
        return QPoint(r.left() + x, r.top() + (r.width() - 1 - x) + dy);
    }
    QPoint upHalf(const TRxSpinEdit& field) { return onButton(field, 2, -4); }
    QPoint downHalf(const TRxSpinEdit& field) {
        return onButton(field, field.buttonRect().width() - 3, 3);
    }

    // Replaces the whole text as the operator would: typing what the keys admit, else pasting.
    void replaceText(TRxSpinEdit& field, const QString& text) {
        // Moving the focus here makes the other field lose it, and a number out of range there is
        // then clamped. The log is cleared at the end, so that change is not seen by the test.
        field.setFocus();
        QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&field, Qt::Key_Backspace);
        // Letters, blanks and the dollar sign are refused as keys, so a text such as "$1F" or " 7"
        // goes in through the clipboard. An empty text takes the typing branch, which then sends
        // no keys.
        if (text.contains(QRegularExpression("[^0-9+-]"))) {
            QGuiApplication::clipboard()->setText(text);
            QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(&field, text);
        }
        // A failed ASSERT leaves this helper but not the test that called it, so the test's own
        // checks still run after the failure is reported.
        ASSERT_EQ(field.text(), text);
        log.clear();
    }

    // The fields are children of the window but are members too, so they must be declared after
    // it. Members are destroyed in reverse order, which lets the fields detach themselves before
    // the window would delete its remaining children.
    KeyWindow window;
    TRxSpinEdit a{&window};
    TRxSpinEdit b{&window};
    QString log;
    int beeps = 0;
    kelvo::Beep::Hook previousBeep;
};

struct ReadRow : kelvo::test::NamedRow {
    const char* text;
    long double value;
};
class ReadAsTyped : public SpinEditTest, public testing::WithParamInterface<ReadRow> {};

TEST_P(ReadAsTyped, ReadsTheTextWithoutClampingOrRewritingIt) {
    // The text is outside the range in several rows, and the field keeps the focus throughout, so
    // nothing has yet caused a clamp. The empty log at the end shows that reading the value writes
    // nothing back.
    replaceText(a, GetParam().text);
    EXPECT_EQ(a.value(), GetParam().value);
    EXPECT_EQ(a.text(), GetParam().text);
    EXPECT_TRUE(a.hasFocus());
    EXPECT_EQ(log, "");
}

// A dollar sign marks hexadecimal: "$1F" is 1 * 16 + 15 = 31. A text that is no number, such as
// "7z" or an empty one, reads as the minimum, 1. Numbers outside 1 to 36 are read as they stand.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReadAsTyped,
    testing::Values(ReadRow{"typed_negative", "-5", -5}, ReadRow{"typed_zero", "0", 0},
                    ReadRow{"emptied", "", 1}, ReadRow{"typed_plus", "+5", 5},
                    ReadRow{"typed_above_range", "99", 99}, ReadRow{"pasted_blank_first", " 7", 7},
                    ReadRow{"pasted_hex", "$1F", 31}, ReadRow{"pasted_junk", "7z", 1}),
    kelvo::test::rowName);

struct LeaveRow : kelvo::test::NamedRow {
    const char* typed;
    const char* left;
};
class Leaving : public SpinEditTest, public testing::WithParamInterface<LeaveRow> {};

TEST_P(Leaving, ClampsOnlyANumberOutsideTheRange) {
    replaceText(a, GetParam().typed);
    // Tab moves the focus from a to b, and a settles its text as it loses the focus.
    QTest::keyClick(&a, Qt::Key_Tab);
    ASSERT_TRUE(b.hasFocus());
    EXPECT_EQ(a.text(), GetParam().left);
    // One change is expected where the text was rewritten and none where it stayed. The absence of
    // a "b" shows that gaining the focus does not change the other field.
    EXPECT_EQ(log, QString(GetParam().left) == GetParam().typed ? "" : "a");
}

// Texts that are not numbers stay as typed, although value() reads them as 1. "$FF" is a number,
// 255, so it is clamped, and the result is written in decimal.
INSTANTIATE_TEST_SUITE_P(
    Texts, Leaving,
    testing::Values(LeaveRow{"zero_clamps_up", "0", "1"}, LeaveRow{"negative_clamps_up", "-5", "1"},
                    LeaveRow{"above_clamps_down", "99", "36"},
                    LeaveRow{"hex_above_clamps_down", "$FF", "36"},
                    LeaveRow{"inside_stays", "12", "12"}, LeaveRow{"emptied_stays_empty", "", ""},
                    LeaveRow{"lone_sign_stays", "-", "-"}, LeaveRow{"junk_stays", "7z", "7z"}),
    kelvo::test::rowName);

TEST_F(SpinEditTest, AWriteRaisesTheChangeInsideItselfAndOnlyWhenTheTextChanges) {
    QString seen;
    QObject::connect(&a, &TRxSpinEdit::changed, [&] { seen = a.text(); });
    // Ties round to the even neighbour: 12.5 gives 12, and 11.5 below gives 12 as well. Rounding
    // halves upwards would give 13 here. The slot runs before setValue returns and must already
    // find the new text.
    a.setValue(12.5L);
    EXPECT_EQ(seen, "12");
    EXPECT_EQ(log, "a");
    // Both values round to the 12 already shown, so neither write raises a change.
    a.setValue(12.4L);
    a.setValue(11.5L);
    EXPECT_EQ(a.text(), "12");
    EXPECT_EQ(log, "a");
    // The value is clamped to 36 before it is written, so a number far above the range needs no
    // special care from the caller.
    a.setValue(1e9L);
    EXPECT_EQ(a.text(), "36");
    EXPECT_EQ(log, "aa");
}

TEST_F(SpinEditTest, TheValuePropertyReadsAndWritesThroughTheRules) {
    // setProperty returns true only for a property the class declares. For an unknown name it
    // would add a dynamic property and return false, so the assertion also guards the spelling.
    ASSERT_TRUE(a.setProperty("Value", 40.0));
    EXPECT_EQ(a.text(), "36");
    // setText does not clamp, unlike a write to the property, so the field can hold -5 and the
    // property reads it back.
    a.setText("-5");
    EXPECT_EQ(a.property("Value").toDouble(), -5.0);
}

struct StepRow : kelvo::test::NamedRow {
    const char* before;
    Half half;
    const char* after;
};
class Stepping : public SpinEditTest, public testing::WithParamInterface<StepRow> {};

// The step is taken from the value as read and the result is clamped afterwards. From "-5" up
// gives -4, which becomes 1; from "99" down gives 98, which becomes 36.
TEST_P(Stepping, TheArrowKeyWritesTheValueReadPlusOrMinusOne) {
    replaceText(a, GetParam().before);
    QTest::keyClick(&a, GetParam().half == Half::Up ? Qt::Key_Up : Qt::Key_Down);
    EXPECT_EQ(a.text(), GetParam().after);
    EXPECT_EQ(log, QString(GetParam().after) == GetParam().before ? "" : "a");
}

TEST_P(Stepping, TheButtonHalfWritesTheValueReadPlusOrMinusOne) {
    replaceText(a, GetParam().before);
    // The field already has the focus from replaceText, so the click does not make it lose the
    // focus first. If it did, "-5" would be clamped to 1 before the step and end as 2, not 1.
    QTest::mouseClick(&a, Qt::LeftButton, {},
                      GetParam().half == Half::Up ? upHalf(a) : downHalf(a));
    EXPECT_EQ(a.text(), GetParam().after);
    EXPECT_EQ(log, QString(GetParam().after) == GetParam().before ? "" : "a");
}

// An empty text reads as 1, so one step up gives 2. At either limit the clamped result equals the
// old text, and no change is expected.
INSTANTIATE_TEST_SUITE_P(
    Steps, Stepping,
    testing::Values(StepRow{"up", "4", Half::Up, "5"}, StepRow{"down", "4", Half::Down, "3"},
                    StepRow{"up_at_maximum_stays", "36", Half::Up, "36"},
                    StepRow{"down_at_minimum_stays", "1", Half::Down, "1"},
                    StepRow{"up_from_typed_negative_clamps", "-5", Half::Up, "1"},
                    StepRow{"down_from_typed_above_clamps", "99", Half::Down, "36"},
                    StepRow{"up_from_empty_reads_the_minimum", "", Half::Up, "2"}),
    kelvo::test::rowName);

struct HitRow : kelvo::test::NamedRow {
    int quarter;  // across the button from left to right, in quarters of its side
    int dy;       // pixels below the rising diagonal (negative: above)
    Half half;
};
class HalfHit : public SpinEditTest, public testing::WithParamInterface<HitRow> {
protected:
    // Keeps the column at least one pixel inside the button's sides, so that a point one pixel off
    // the diagonal stays on the square. With side 21, quarter 0 gives column 1 and quarter 4 gives
    // column 19. For column 1 and dy = +1 the row is 20 - 1 + 1 = 20, the last one; column 0 would
    // run out below.
    QPoint point() const {
        const int side = a.buttonRect().width();
        return onButton(a, std::clamp(side * GetParam().quarter / 4, 1, side - 2), GetParam().dy);
    }
};

TEST_P(HalfHit, ThePointLiesOnTheExpectedHalf) {
    EXPECT_EQ(a.halfAt(point()), GetParam().half);
}

TEST_P(HalfHit, AClickThereStepsThatWay) {
    QTest::mouseClick(&a, Qt::LeftButton, {}, point());
    // The fixture starts the field at 4, so a hit on the upper half gives 5, one on the lower half
    // 3, and a miss leaves 4.
    const char* expected = GetParam().half == Half::Up     ? "5"
                           : GetParam().half == Half::Down ? "3"
                                                           : "4";
    EXPECT_EQ(a.text(), expected);
}

INSTANTIATE_TEST_SUITE_P(Points, HalfHit,
                         testing::Values(HitRow{"left_end_above", 0, -1, Half::Up},
                                         HitRow{"left_end_below", 0, +1, Half::Down},
                                         HitRow{"middle_above", 2, -1, Half::Up},
                                         HitRow{"middle_below", 2, +1, Half::Down},
                                         HitRow{"right_end_above", 4, -1, Half::Up},
                                         HitRow{"right_end_below", 4, +1, Half::Down},
                                         HitRow{"above_the_button", 1, -1000, Half::None},
                                         HitRow{"upper_left_area", 1, -5, Half::Up},
                                         HitRow{"lower_right_area", 3, +5, Half::Down}),
                         kelvo::test::rowName);

TEST_F(SpinEditTest, TheButtonIsASquareThreeShorterThanTheFieldAtItsRightEnd) {
    const QRect r = a.buttonRect();
    EXPECT_EQ(r.width(), a.height() - 3);
    EXPECT_EQ(r.height(), a.height() - 3);
    // right() is the last column inside the rectangle, so the field's own last column is width() -
    // 1. The button may stop at most one column short of it.
    EXPECT_GE(r.right(), a.width() - 2);
    // The rising diagonal puts the top left corner wholly in the upper half and the bottom right
    // corner wholly in the lower one.
    EXPECT_EQ(a.halfAt(r.topLeft() + QPoint(1, 1)), Half::Up);
    EXPECT_EQ(a.halfAt(r.bottomRight() - QPoint(1, 1)), Half::Down);
    EXPECT_EQ(a.halfAt(r.topLeft() - QPoint(2, 0)), Half::None);
}

TEST_F(SpinEditTest, APressOnTheButtonFirstLeavesTheFocusedFieldThenSteps) {
    // Zero is below b's minimum, so b has something to clamp when it loses the focus.
    replaceText(b, "0");
    QTest::mouseClick(&a, Qt::LeftButton, {}, upHalf(a));
    EXPECT_TRUE(a.hasFocus());
    EXPECT_EQ(b.text(), "1");
    EXPECT_EQ(a.text(), "5");
    // The order matters: b is clamped from 0 to 1 before a steps from 4 to 5, so a listener of a's
    // change already finds b within its range.
    EXPECT_EQ(log, "ba");
}

TEST_F(SpinEditTest, HoldingAHalfRepeatsAfter400MsThenEvery100Ms) {
    // Each step's time since the press, taken as the field reports its change.
    QElapsedTimer clock;
    std::vector<qint64> steps;
    // The context object of the connection. It is declared after the clock and the list, so it is
    // destroyed first and ends the connection while both still exist.
    QObject probe;
    QObject::connect(&a, &TRxSpinEdit::changed, &probe, [&] { steps.push_back(clock.elapsed()); });
    // Started before the press, so a measured time can be a little too long but never too short,
    // and the lower limits below hold.
    clock.start();
    QTest::mousePress(&a, Qt::LeftButton, {}, upHalf(a));
    EXPECT_EQ(a.text(), "5");
    ASSERT_EQ(steps.size(), 1u);  // at once
    // The press takes the field from 4 to 5 and seven repeats take it to 12. That is well below
    // 36, so each step changes the text and is recorded.
    constexpr int kRepeats = 7;
    // The list must hold eight entries: entry 0 is the press itself and entries 1 to 7 are the
    // repeats.
    ASSERT_TRUE(QTest::qWaitFor([&] { return steps.size() > std::size_t{kRepeats}; }, 5000));
    QTest::mouseRelease(&a, Qt::LeftButton, {}, upHalf(a));
    constexpr qint64 kSlackMs = 300;  // how late a timer may fire on a busy machine
    // The first repeat after the delay, the seventh six intervals later.
    const qint64 first = steps[1];
    const qint64 last = steps[kRepeats];
    EXPECT_GE(first, 400);
    EXPECT_LE(first, 400 + kSlackMs);
    // Six intervals follow the first repeat, so the seventh is due at 400 + 6 * 100 = 1000 ms, and
    // may come up to 300 ms late.
    EXPECT_GE(last, 400 + (kRepeats - 1) * 100);
    EXPECT_LE(last, 400 + (kRepeats - 1) * 100 + kSlackMs);
    EXPECT_EQ(TRxSpinEdit::kRepeatDelayMs, 400);
    EXPECT_EQ(TRxSpinEdit::kRepeatIntervalMs, 100);
    // Waiting 250 ms covers two whole intervals, so a timer still running after the release would
    // change the text.
    const QString held = a.text();
    QTest::qWait(250);
    EXPECT_EQ(a.text(), held);
}

TEST_F(SpinEditTest, RepeatingPausesWhileThePointerIsOffThatHalf) {
    // Shorter times keep the test quick; the real ones are measured in the test before.
    a.setRepeatTiming(40, 10);
    QTest::mousePress(&a, Qt::LeftButton, {}, downHalf(a));
    // Once at 1 the repeats no longer change the text, so the wait cannot miss this state however
    // late it looks.
    ASSERT_TRUE(QTest::qWaitFor([&] { return a.text() == "1"; }, 2000));
    a.setValue(20);
    QTest::mouseMove(&a, upHalf(a));
    // Twelve intervals pass with the button held on the other half. The text must neither go on
    // falling nor start to rise.
    QTest::qWait(120);
    EXPECT_EQ(a.text(), "20");
    // Back on the pressed half the same hold goes on without a new press, from 20 through 19 to
    // 18.
    QTest::mouseMove(&a, downHalf(a));
    EXPECT_TRUE(QTest::qWaitFor([&] { return a.text() == "18"; }, 2000));
    QTest::mouseRelease(&a, Qt::LeftButton, {}, downHalf(a));
}

struct KeyRow : kelvo::test::NamedRow {
    Qt::Key key;
    const char* text;
    bool admitted;
};
class KeyFilter : public SpinEditTest, public testing::WithParamInterface<KeyRow> {};

TEST_P(KeyFilter, AdmitsDigitsAndSignsAndBeepsAtAnythingElse) {
    replaceText(a, "");
    const QString text = QString::fromUtf8(GetParam().text);
    // The text is sent along with the key, so a letter without a key code of its own, such as the
    // Cyrillic one, can be tried as well.
    QTest::sendKeyEvent(QTest::Click, &a, GetParam().key, text, Qt::NoModifier);
    EXPECT_EQ(a.text(), GetParam().admitted ? text : QString());
    EXPECT_EQ(beeps, GetParam().admitted ? 0 : 1);
    EXPECT_EQ(log, GetParam().admitted ? "a" : "");
}

// The dollar sign is refused as a key although a pasted "$1F" is accepted: the filter applies to
// typing, not to what the field may hold.
INSTANTIATE_TEST_SUITE_P(Keys, KeyFilter,
                         testing::Values(KeyRow{"digit_zero", Qt::Key_0, "0", true},
                                         KeyRow{"digit_seven", Qt::Key_7, "7", true},
                                         KeyRow{"plus", Qt::Key_Plus, "+", true},
                                         KeyRow{"minus", Qt::Key_Minus, "-", true},
                                         KeyRow{"latin_letter", Qt::Key_A, "a", false},
                                         KeyRow{"capital_letter", Qt::Key_X, "X", false},
                                         KeyRow{"cyrillic_letter", Qt::Key_unknown, "ф", false},
                                         KeyRow{"space", Qt::Key_Space, " ", false},
                                         KeyRow{"dot", Qt::Key_Period, ".", false},
                                         KeyRow{"dollar", Qt::Key_Dollar, "$", false}),
                         kelvo::test::rowName);

TEST_F(SpinEditTest, ControlKeysEditAndPasteInsertsAnyText) {
    replaceText(a, "123");
    QTest::keyClick(&a, Qt::Key_Backspace);
    EXPECT_EQ(a.text(), "12");
    QTest::keyClick(&a, Qt::Key_Home);
    QTest::keyClick(&a, Qt::Key_Delete);
    EXPECT_EQ(a.text(), "2");
    // The cursor goes to the end and one step back, so it stands before the 2 and the paste lands
    // in front of it.
    QTest::keyClick(&a, Qt::Key_End);
    QTest::keyClick(&a, Qt::Key_Left);
    QGuiApplication::clipboard()->setText("$1F");
    QTest::keyClick(&a, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(a.text(), "$1F2");
    // Undo takes back the whole paste as one step, not one character at a time.
    QTest::keyClick(&a, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(a.text(), "2");
    QTest::keyClick(&a, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&a, Qt::Key_C, Qt::ControlModifier);
    // The clipboard last held "$1F", so finding "2" there proves that the copy took place.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "2");
    EXPECT_EQ(beeps, 0);
    // Backspace, Delete, paste and undo change the text once each. Moving the cursor, selecting
    // and copying add nothing.
    EXPECT_EQ(log, "aaaa");
}

TEST_F(SpinEditTest, EnterAndEscapeDoNothingAndNeverReachTheWindow) {
    int shortcuts = 0;
    // A key can reach the window in two ways: as an ignored key press or as a shortcut. Qt looks
    // for shortcuts before it delivers the press, so handling the press alone would not hold these
    // back, and both ways are counted.
    QShortcut escape(Qt::Key_Escape, &window);
    QShortcut enter(Qt::Key_Return, &window);
    QObject::connect(&escape, &QShortcut::activated, [&] { ++shortcuts; });
    QObject::connect(&enter, &QShortcut::activated, [&] { ++shortcuts; });
    replaceText(a, "7");
    // Counts from here, so keys sent while the text was being replaced do not matter.
    window.keys = 0;
    // Return is the main key and Enter the one on the keypad; Qt tells them apart, so each needs
    // its own try.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        QTest::keyClick(&a, key);
    }
    EXPECT_EQ(a.text(), "7");
    EXPECT_EQ(window.keys, 0);
    EXPECT_EQ(shortcuts, 0);
    EXPECT_EQ(beeps, 0);
    EXPECT_EQ(log, "");
}

enum class FocusBy { Tab, Program, ClickInText, ClickOnButton };
struct FocusRow : kelvo::test::NamedRow {
    FocusBy by;
    bool selectsAll;
};
class FocusSelection : public SpinEditTest, public testing::WithParamInterface<FocusRow> {};

TEST_P(FocusSelection, SelectsTheWholeTextUnlessTheClickLandedInIt) {
    a.setValue(24);
    ASSERT_TRUE(b.hasFocus());
    switch (GetParam().by) {
        case FocusBy::Tab:
            // Field a comes before b in the tab order, so the focus has to go backwards to reach
            // it.
            QTest::keyClick(&b, Qt::Key_Backtab, Qt::ShiftModifier);
            break;
        case FocusBy::Program:
            a.setFocus();
            break;
        case FocusBy::ClickInText:
            // Half way between the left edge and the button, so the click lands in the text part
            // and places the cursor.
            QTest::mouseClick(&a, Qt::LeftButton, {},
                              QPoint(a.buttonRect().left() / 2, a.height() / 2));
            break;
        case FocusBy::ClickOnButton:
            // This click also steps the value from 24 to 25, so the selection is compared with the
            // text as it is now. The selection has to survive the step.
            QTest::mouseClick(&a, Qt::LeftButton, {}, upHalf(a));
            break;
    }
    ASSERT_TRUE(a.hasFocus());
    // With an empty text the selection would be empty too, and the next check would pass without
    // proving anything.
    EXPECT_FALSE(a.text().isEmpty());
    EXPECT_EQ(a.selectedText(), GetParam().selectsAll ? a.text() : QString());
}

INSTANTIATE_TEST_SUITE_P(Ways, FocusSelection,
                         testing::Values(FocusRow{"tab", FocusBy::Tab, true},
                                         FocusRow{"program", FocusBy::Program, true},
                                         FocusRow{"click_in_text", FocusBy::ClickInText, false},
                                         FocusRow{"click_on_button", FocusBy::ClickOnButton, true}),
                         kelvo::test::rowName);

TEST_F(SpinEditTest, TheFocusIsTakenByTabAndByClick) {
    // StrongFocus means Tab and click but not the mouse wheel, so scrolling over the field does
    // not take the focus.
    EXPECT_EQ(a.focusPolicy(), Qt::StrongFocus);
}

struct HeightRow : kelvo::test::NamedRow {
    int pixelSize;
};
class Height : public SpinEditTest, public testing::WithParamInterface<HeightRow> {};

TEST_P(Height, IsTheFontsLineHeightPlus8WhateverTheStoredHeight) {
    QFont font("Arial");
    font.setBold(true);
    font.setPixelSize(GetParam().pixelSize);
    // Measured from the font actually in use, so the sum holds even where Arial is replaced by
    // another font.
    const int expected = QFontMetrics(font).height() + 8;
    // The two fields get font and geometry in opposite orders. Either way the height of 24 must
    // give way to the computed one, while position and width are kept.
    a.setGeometry(210, 44, 95, 24);
    a.setFont(font);
    EXPECT_EQ(a.geometry(), QRect(210, 44, 95, expected));
    b.setFont(font);
    b.setGeometry(210, 76, 95, 24);
    EXPECT_EQ(b.geometry(), QRect(210, 76, 95, expected));
}

INSTANTIATE_TEST_SUITE_P(Fonts, Height,
                         testing::Values(HeightRow{"font_15", 15}, HeightRow{"font_17", 17},
                                         HeightRow{"font_30", 30}),
                         kelvo::test::rowName);

class SpinEditLook : public SpinEditTest {
protected:
    void SetUp() override {
        // This override hides the base one, so the shared set-up has to be called by hand, and
        // first, since it sizes and shows the fields.
        SpinEditTest::SetUp();
        QFont font("Arial");
        font.setBold(true);
        font.setPixelSize(17);
        a.setFont(font);
        a.setFontColor(kelvo::clBlue);
    }
    // The part left of the button, inside the border.
    QRect textArea() const { return QRect(2, 2, a.buttonRect().left() - 3, a.height() - 4); }
};

TEST_F(SpinEditLook, WhiteFieldInASunkenBorderWithTwoBlackArrows) {
    const QImage image = kelvo::test::render(a);
    kelvo::test::keep(image, "spinedit");
    EXPECT_EQ(kelvo::test::at(image, 3, 3), QColor(Qt::white));
    // Sunken: dark top and left edges, light bottom and right edges.
    EXPECT_LT(kelvo::test::at(image, 5, 0).lightness(), 160);
    // Dark is tested by a limit on the lightness rather than an exact colour, while the light
    // edges must be pure white.
    EXPECT_LT(kelvo::test::at(image, 0, 5).lightness(), 160);
    EXPECT_EQ(kelvo::test::at(image, 5, a.height() - 1), QColor(Qt::white));
    EXPECT_EQ(kelvo::test::at(image, a.width() - 1, 5), QColor(Qt::white));
    int upInk = 0;
    int downInk = 0;
    const QRect r = a.buttonRect();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            if (kelvo::test::at(image, x, y) == QColor(Qt::black)) {
                // Black that is not on the upper half counts as lower ink, so a stray black pixel
                // on one side would upset the equality below.
                ++(a.halfAt(QPoint(x, y)) == Half::Up ? upInk : downInk);
            }
        }
    }
    EXPECT_GE(upInk, 3);
    EXPECT_EQ(downInk, upInk);
}

TEST_F(SpinEditLook, TheTextIsCentredLeftOfTheButtonInTheFontColour) {
    a.setValue(19);
    // Two colours in turn show that a later change of the font colour reaches the painting, not
    // just the stored value.
    for (const kelvo::Rgb color : {kelvo::clBlue, kelvo::clRed}) {
        a.setFontColor(color);
        EXPECT_EQ(a.fontColor(), color);
        const QImage image = kelvo::test::render(a);
        kelvo::test::keep(image, color == kelvo::clRed ? "spinedit-red" : "spinedit-blue");
        // Anything not pure white counts as ink, including the pale rims of smoothed glyphs, so
        // the box encloses the whole number.
        const QRect ink = kelvo::test::inkBox(image, Qt::white, textArea());
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_NEAR(ink.center().x(), textArea().center().x(), 1.5);
        EXPECT_NEAR(ink.center().y(), textArea().center().y(), 1.5);
        const QColor solid = kelvo::test::at(image, ink.center().x(), ink.center().y());
        int exact = 0;
        for (int y = ink.top(); y <= ink.bottom(); ++y) {
            for (int x = ink.left(); x <= ink.right(); ++x) {
                // Smoothing blends the rims of the glyphs with the background, so only pixels of
                // the exact colour count, each adding 1. More than five are enough to show that
                // the colour is used unmixed.
                exact += kelvo::test::at(image, x, y) == QColor(color.r, color.g, color.b);
            }
        }
        EXPECT_GT(exact, 5) << "sampled " << solid.name().toStdString();
    }
}

TEST_F(SpinEditLook, ThePressedHalfShowsItsArrowPushedIn) {
    const QImage normal = kelvo::test::render(a);
    QTest::mousePress(&a, Qt::LeftButton, {}, upHalf(a));
    // Rendered while the button is still held, since the release ends the pressed look.
    const QImage pressed = kelvo::test::render(a);
    QTest::mouseRelease(&a, Qt::LeftButton, {}, upHalf(a));
    kelvo::test::keep(pressed, "spinedit-pressed-up");
    const QRect r = a.buttonRect();
    // The upper left quarter of the button, without its two outermost rows and columns, so the
    // bevel does not count as ink. A side of 25 gives 25 / 2 - 2 = 10 pixels each way.
    const QRect upperQuarter(r.left() + 2, r.top() + 2, r.width() / 2 - 2, r.height() / 2 - 2);
    // Compares the first inked corner before and during the press: the arrow must move one pixel
    // right and one down.
    EXPECT_EQ(
        kelvo::test::inkBox(pressed, a.palette().color(QPalette::Button), upperQuarter).topLeft(),
        kelvo::test::inkBox(normal, a.palette().color(QPalette::Button), upperQuarter).topLeft() +
            QPoint(1, 1));
}

TEST_F(SpinEditLook, AHandOverTheTextAndAScreenReaderName) {
    kelvo::test::hover(a, textArea().center());
    EXPECT_EQ(a.cursor().shape(), Qt::PointingHandCursor);
    a.setAccessibleName("Количество каналов:");
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&a);
    // Stops the test here if there is no accessible object, because the next line uses the
    // pointer.
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Количество каналов:");
}

struct ArrowRow : kelvo::test::NamedRow {
    int pixelSize;
};
class ArrowSize : public SpinEditTest, public testing::WithParamInterface<ArrowRow> {};

// The button's side follows from the font: line height plus 8 for the field, minus 3 for the
// button. A line height of 14 gives a side of 19, so an arrow of one fixed size could not suit all
// the fonts tried.
TEST_P(ArrowSize, EachArrowIsASolidTriangleInProportionToTheButton) {
    QFont font("Arial");
    font.setBold(true);
    font.setPixelSize(GetParam().pixelSize);
    a.setFont(font);
    a.setFontColor(kelvo::clBlue);
    const QImage image = kelvo::test::render(a);
    kelvo::test::keep(image, QString("spinedit-arrows-%1px").arg(GetParam().pixelSize));
    const QRect r = a.buttonRect();
    // Both boxes start null and grow by each black pixel of their half, so they end as the exact
    // bounds of the arrows.
    QRect up;
    QRect down;
    int upInk = 0;
    int downInk = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            if (kelvo::test::at(image, x, y) == QColor(Qt::black)) {
                const bool onUp = a.halfAt(QPoint(x, y)) == Half::Up;
                (onUp ? up : down) |= QRect(x, y, 1, 1);
                ++(onUp ? upInk : downInk);
            }
        }
    }
    ASSERT_FALSE(up.isEmpty());
    // Between a fifth and a third of the button's side wide, whatever the field's size.
    EXPECT_GE(up.width() * 5, r.width()) << "side " << r.width();
    // Multiplying instead of dividing avoids rounding. A side of 19 allows widths from 4 to 6, and
    // as the width must be odd, just 5 fits.
    EXPECT_LE(up.width() * 3, r.width()) << "side " << r.width();
    // A triangle with its apex centred: rows of 1, 3, 5 ... pixels.
    EXPECT_EQ(up.width() % 2, 1);
    // Each row is two pixels wider than the one before, so a width of 5 means (5 + 1) / 2 = 3
    // rows.
    EXPECT_EQ(up.height(), (up.width() + 1) / 2);
    // The first n odd numbers add up to n * n: three rows hold 1 + 3 + 5 = 9 pixels. A gap or a
    // hollow triangle would fall short.
    EXPECT_EQ(upInk, up.height() * up.height());
    EXPECT_EQ(down.size(), up.size());
    EXPECT_EQ(downInk, upInk);
    // Up above the button's centre on the left, down below it on the right.
    EXPECT_LT(up.center().x(), r.center().x());
    // Rows are counted downwards, so a smaller y lies higher on the button.
    EXPECT_LT(up.center().y(), r.center().y());
    EXPECT_GT(down.center().x(), r.center().x());
    EXPECT_GT(down.center().y(), r.center().y());
}

INSTANTIATE_TEST_SUITE_P(Fonts, ArrowSize,
                         testing::Values(ArrowRow{"font_12_at_96_dpi", 12},
                                         ArrowRow{"font_15_at_120_dpi", 15},
                                         ArrowRow{"font_17_at_120_dpi", 17},
                                         ArrowRow{"font_27_at_192_dpi", 27},
                                         ArrowRow{"font_48", 48}),
                         kelvo::test::rowName);

}  // namespace
