/*
 * Tests TLMDSpeedButton with simulated mouse and key events and by reading the pixels it draws.
 * One fixture shows two buttons in an active window, win31 on the window itself and flat on a
 * panel of another grey, beside two fields that can hold the focus. Clicks replays a table of
 * mouse events and counts the signals; Looks renders a button in one state and compares one pixel;
 * Content finds where caption and glyph lie in a rendering, and checks the face when the parent's
 * colour changes.
 */
#include "toolkit/widgets/lmdspeedbutton.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <functional>

#include "tests/support/namedrow.h"
#include "tests/toolkit/widgets/looks.h"
#include "toolkit/drawing/classicgreys.h"
#include "toolkit/widgets/rxspinedit.h"

namespace {

// Two greys that differ, so that a face drawn in the wrong parent's colour shows up.
const QColor kWindowGrey(221, 221, 221);
const QColor kPanelGrey(204, 204, 204);

class SpeedButtonTest : public testing::Test {
protected:
    void SetUp() override {
        window.resize(346, 140);
        QPalette pal = window.palette();
        pal.setColor(QPalette::Window, kWindowGrey);
        window.setPalette(pal);
        window.setAutoFillBackground(true);
        panel.setGeometry(0, 90, 346, 47);
        pal.setColor(QPalette::Window, kPanelGrey);
        panel.setPalette(pal);
        panel.setAutoFillBackground(true);
        // The size is set in pixels, so the caption's height doesn't depend on the screen's DPI.
        QFont bold("Arial");
        bold.setBold(true);
        bold.setPixelSize(13);
        win31.setFont(bold);
        // win31 is never given a style: the tests for ubsWin31 also rely on that being what a new
        // button has.
        win31.setGeometry(8, 40, 330, 32);
        win31.setCaption("Рассчитать время  оповещения");
        flat.setGeometry(296, 4, 40, 40);
        flat.setButtonStyle(TLMDSpeedButton::ubsDelphiFlat);
        field.setGeometry(8, 8, 95, 24);
        other.setGeometry(120, 8, 95, 24);
        window.show();
        window.activateWindow();
        // The focus can only be seen in an active window, and the tests start with it in field.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        field.setFocus();
    }

    // Parents come before their children here, so the children are destroyed first and no parent
    // deletes a member.
    QWidget window;
    QWidget panel{&window};
    TLMDSpeedButton win31{&window};
    TLMDSpeedButton flat{&panel};
    TRxSpinEdit field{&window};
    TRxSpinEdit other{&window};
};

TEST_F(SpeedButtonTest, IsWindowlessAndClickingLeavesTheFocusInTheField) {
    // The spy watches win31 alone, so the click on flat adds nothing to the count and is there for
    // its effect on the focus.
    QSignalSpy clicks(&win31, &TLMDSpeedButton::clicked);
    QTest::mouseClick(&win31, Qt::LeftButton);
    QTest::mouseClick(&flat, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_TRUE(field.hasFocus());
    EXPECT_EQ(win31.focusPolicy(), Qt::NoFocus);
    // internalWinId() reports a native window without creating one, as winId() would.
    EXPECT_EQ(win31.internalWinId(), WId{});
    EXPECT_EQ(flat.internalWinId(), WId{});
    // Tab goes from one field to the other and back, so neither button is in the tab order.
    QTest::keyClick(&field, Qt::Key_Tab);
    EXPECT_TRUE(other.hasFocus());
    QTest::keyClick(&other, Qt::Key_Tab);
    EXPECT_TRUE(field.hasFocus());
}

// Screen readers read the ampersand as written: tests/toolkit/accessible/.
TEST_F(SpeedButtonTest, AnAmpersandIsNoShortcut) {
    QSignalSpy clicks(&win31, &TLMDSpeedButton::clicked);
    win31.setCaption("&Exit");
    // Alt+E is what the caption's ampersand would stand for if it were taken as a mnemonic.
    QTest::keyClick(&field, Qt::Key_E, Qt::AltModifier);
    EXPECT_EQ(clicks.count(), 0);
}

struct ClickRow : kelvo::test::NamedRow {
    // Gets the button and the window around it; the window is needed where the press must land
    // beside the button.
    std::function<void(TLMDSpeedButton&, QWidget&)> act;
    int clicks;
};
class Clicks : public SpeedButtonTest, public testing::WithParamInterface<ClickRow> {};

TEST_P(Clicks, FireOnAReleaseOverTheButtonAfterAPressThatBeganOverIt) {
    QSignalSpy clicks(&win31, &TLMDSpeedButton::clicked);
    GetParam().act(win31, window);
    EXPECT_EQ(clicks.count(), GetParam().clicks);
    EXPECT_TRUE(field.hasFocus());
}

// Both are in the button's own coordinates; the negative ones lie above and to the left of it.
const QPoint kInside(20, 10);
const QPoint kOutside(-6, -6);

INSTANTIATE_TEST_SUITE_P(
    Sequences, Clicks,
    testing::Values(ClickRow{"single_click",
                             [](TLMDSpeedButton& b, QWidget&) {
                                 QTest::mouseClick(&b, Qt::LeftButton, {}, kInside);
                             },
                             1},
                    ClickRow{"double_click_counts_twice",
                             [](TLMDSpeedButton& b, QWidget&) {
                                 QTest::mousePress(&b, Qt::LeftButton, {}, kInside);
                                 QTest::mouseRelease(&b, Qt::LeftButton, {}, kInside);
                                 // Qt reports the second press of a double click as a double-click
                                 // event, so a button that listens for presses alone would count
                                 // 1.
                                 QTest::mouseDClick(&b, Qt::LeftButton, {}, kInside);
                                 QTest::mouseRelease(&b, Qt::LeftButton, {}, kInside);
                             },
                             2},
                    ClickRow{"released_outside",
                             [](TLMDSpeedButton& b, QWidget&) {
                                 QTest::mousePress(&b, Qt::LeftButton, {}, kInside);
                                 QTest::mouseMove(&b, kOutside);
                                 QTest::mouseRelease(&b, Qt::LeftButton, {}, kOutside);
                             },
                             0},
                    ClickRow{"out_and_back_before_release",
                             [](TLMDSpeedButton& b, QWidget&) {
                                 QTest::mousePress(&b, Qt::LeftButton, {}, kInside);
                                 QTest::mouseMove(&b, kOutside);
                                 QTest::mouseMove(&b, kInside);
                                 QTest::mouseRelease(&b, Qt::LeftButton, {}, kInside);
                             },
                             1},
                    ClickRow{"pressed_outside_released_inside",
                             [](TLMDSpeedButton& b, QWidget& w) {
                                 // The press goes to the window, so the button gets a release with
                                 // no press before it.
                                 QTest::mousePress(&w, Qt::LeftButton, {}, QPoint(4, 4));
                                 QTest::mouseRelease(&b, Qt::LeftButton, {}, kInside);
                             },
                             0},
                    ClickRow{"right_button",
                             [](TLMDSpeedButton& b, QWidget&) {
                                 QTest::mouseClick(&b, Qt::RightButton, {}, kInside);
                             },
                             0}),
    kelvo::test::rowName);

enum class State { Normal, Hovered, Pressed };
// Colours by their role, since two of them aren't fixed: Face is the grey of the button's parent
// and ButtonFace comes from the application's palette.
enum class Paint { Black, White, Grey, Face, ButtonFace };
constexpr int kMid = 10000;  // the middle of the side, in place of a coordinate

struct PixelRow : kelvo::test::NamedRow {
    TLMDSpeedButton::UserButtonStyle style;
    State state;
    int x;  // negative: from the right edge
    int y;  // negative: from the bottom edge
    Paint paint;
};
class Looks : public SpeedButtonTest, public testing::WithParamInterface<PixelRow> {
protected:
    TLMDSpeedButton& button() {
        return GetParam().style == TLMDSpeedButton::ubsWin31 ? win31 : flat;
    }
    // Builds up the state step by step: pressed is hovered plus a press. The image is taken before
    // the release, which goes outside the button, and the leave then undoes the entry. For Normal
    // the leave comes without an entry before it.
    QImage renderIn(State state) {
        TLMDSpeedButton& b = button();
        const QPoint centre = b.rect().center();
        if (state != State::Normal) {
            kelvo::test::enter(b, centre);
        }
        if (state == State::Pressed) {
            QTest::mousePress(&b, Qt::LeftButton, {}, centre);
        }
        const QImage image = kelvo::test::render(b);
        if (state == State::Pressed) {
            QTest::mouseRelease(&b, Qt::LeftButton, {}, kOutside);
        }
        kelvo::test::leave(b);
        return image;
    }
    QColor expected(Paint paint) {
        // With no default label the compiler can warn when a Paint is added; the return below
        // serves only a value outside the enum.
        switch (paint) {
            case Paint::Black:
                return Qt::black;
            case Paint::White:
                return Qt::white;
            case Paint::Grey:
                return kelvo::kClassicShadow;
            case Paint::Face:
                return GetParam().style == TLMDSpeedButton::ubsWin31 ? kWindowGrey : kPanelGrey;
            case Paint::ButtonFace:
                return QApplication::palette().color(QPalette::Button);
        }
        return {};
    }
    // Counts negative values back from the far side: in a width of 330, -1 gives 329 and -3 gives
    // 327, while kMid gives 165. kMid is larger than any side here, so it can't be mistaken for a
    // real coordinate.
    static int resolve(int v, int size) { return v == kMid ? size / 2 : v < 0 ? size + v : v; }
};

TEST_P(Looks, PixelHasTheColourOfTheLook) {
    const QImage image = renderIn(GetParam().state);
    const int x = resolve(GetParam().x, image.width());
    const int y = resolve(GetParam().y, image.height());
    EXPECT_EQ(kelvo::test::at(image, x, y), expected(GetParam().paint)) << "at " << x << ", " << y;
}

constexpr auto W31 = TLMDSpeedButton::ubsWin31;
constexpr auto FLAT = TLMDSpeedButton::ubsDelphiFlat;

// Neighbouring rows pin down thicknesses. On the 32-pixel-high win31 the bottom frame is y 31, its
// bevel is y 30 and 29, and the face is checked at 3, 3, just inside the two-pixel bevel at the
// top left. Pressed, y 1 is black and y 2 is already face, which limits the extra line to one
// pixel.
INSTANTIATE_TEST_SUITE_P(
    Pixels, Looks,
    testing::Values(
        // Win31, at rest: black frame with button-face corners, 2-pixel raised bevel.
        PixelRow{"w31_corner_top_left", W31, State::Normal, 0, 0, Paint::ButtonFace},
        PixelRow{"w31_corner_top_right", W31, State::Normal, -1, 0, Paint::ButtonFace},
        PixelRow{"w31_corner_bottom_left", W31, State::Normal, 0, -1, Paint::ButtonFace},
        PixelRow{"w31_corner_bottom_right", W31, State::Normal, -1, -1, Paint::ButtonFace},
        PixelRow{"w31_frame_top", W31, State::Normal, 1, 0, Paint::Black},
        PixelRow{"w31_frame_left", W31, State::Normal, 0, 1, Paint::Black},
        PixelRow{"w31_frame_right", W31, State::Normal, -1, kMid, Paint::Black},
        PixelRow{"w31_frame_bottom", W31, State::Normal, kMid, -1, Paint::Black},
        PixelRow{"w31_bevel_top_outer", W31, State::Normal, kMid, 1, Paint::White},
        PixelRow{"w31_bevel_top_inner", W31, State::Normal, kMid, 2, Paint::White},
        PixelRow{"w31_bevel_left_outer", W31, State::Normal, 1, kMid, Paint::White},
        PixelRow{"w31_bevel_left_inner", W31, State::Normal, 2, kMid, Paint::White},
        PixelRow{"w31_bevel_bottom_outer", W31, State::Normal, kMid, -2, Paint::Grey},
        PixelRow{"w31_bevel_bottom_inner", W31, State::Normal, kMid, -3, Paint::Grey},
        PixelRow{"w31_bevel_right_outer", W31, State::Normal, -2, kMid, Paint::Grey},
        PixelRow{"w31_bevel_right_inner", W31, State::Normal, -3, kMid, Paint::Grey},
        PixelRow{"w31_bevel_bottom_right", W31, State::Normal, -2, -2, Paint::Grey},
        PixelRow{"w31_face_inside", W31, State::Normal, 3, 3, Paint::Face},
        PixelRow{"w31_hover_keeps_bevel", W31, State::Hovered, 2, 2, Paint::White},
        // Win31, pressed: the frame plus one black line at top and left, nothing else.
        PixelRow{"w31_pressed_corner", W31, State::Pressed, 0, 0, Paint::ButtonFace},
        PixelRow{"w31_pressed_far_corner", W31, State::Pressed, -1, -1, Paint::ButtonFace},
        PixelRow{"w31_pressed_line_top", W31, State::Pressed, kMid, 1, Paint::Black},
        PixelRow{"w31_pressed_line_left", W31, State::Pressed, 1, kMid, Paint::Black},
        PixelRow{"w31_pressed_no_second_line", W31, State::Pressed, kMid, 2, Paint::Face},
        PixelRow{"w31_pressed_no_bottom_bevel", W31, State::Pressed, kMid, -2, Paint::Face},
        PixelRow{"w31_pressed_no_right_bevel", W31, State::Pressed, -2, kMid, Paint::Face},
        PixelRow{"w31_pressed_frame_bottom", W31, State::Pressed, kMid, -1, Paint::Black},
        // Flat: nothing but the face at rest.
        PixelRow{"flat_rest_corner", FLAT, State::Normal, 0, 0, Paint::Face},
        PixelRow{"flat_rest_edge", FLAT, State::Normal, 1, 1, Paint::Face},
        PixelRow{"flat_rest_far_corner", FLAT, State::Normal, -1, -1, Paint::Face},
        PixelRow{"flat_rest_far_edge", FLAT, State::Normal, -2, -2, Paint::Face},
        // Flat, hovered: black rectangle, raised edge inside.
        PixelRow{"flat_hover_corner", FLAT, State::Hovered, 0, 0, Paint::Black},
        PixelRow{"flat_hover_far_corner", FLAT, State::Hovered, -1, -1, Paint::Black},
        PixelRow{"flat_hover_top_edge", FLAT, State::Hovered, kMid, 1, Paint::White},
        PixelRow{"flat_hover_left_edge", FLAT, State::Hovered, 1, kMid, Paint::White},
        PixelRow{"flat_hover_bottom_edge", FLAT, State::Hovered, kMid, -2, Paint::Grey},
        PixelRow{"flat_hover_right_edge", FLAT, State::Hovered, -2, kMid, Paint::Grey},
        PixelRow{"flat_hover_inside", FLAT, State::Hovered, 2, 2, Paint::Face},
        // Flat, pressed: black rectangle, sunken edge inside.
        PixelRow{"flat_pressed_corner", FLAT, State::Pressed, 0, 0, Paint::Black},
        PixelRow{"flat_pressed_top_edge", FLAT, State::Pressed, kMid, 1, Paint::Grey},
        PixelRow{"flat_pressed_left_edge", FLAT, State::Pressed, 1, kMid, Paint::Grey},
        PixelRow{"flat_pressed_bottom_edge", FLAT, State::Pressed, kMid, -2, Paint::White},
        PixelRow{"flat_pressed_right_edge", FLAT, State::Pressed, -2, kMid, Paint::White},
        PixelRow{"flat_pressed_inside", FLAT, State::Pressed, 2, 2, Paint::Face}),
    kelvo::test::rowName);

// For the tests that look at more than one pixel: where the caption or the glyph lies and how it
// moves.
class Content : public SpeedButtonTest {
protected:
    void SetUp() override {
        SpeedButtonTest::SetUp();
        // White ground (the bottom-left pixel) with a red block, like a glyph on white.
        QImage glyph(8, 6, QImage::Format_RGB32);
        glyph.fill(Qt::white);
        // The block covers x 2 to 5 and y 2 to 3, so it is 4 by 2 pixels and leaves a white margin
        // on all sides.
        for (int y = 2; y < 4; ++y) {
            for (int x = 2; x < 6; ++x) {
                glyph.setPixelColor(x, y, Qt::red);
            }
        }
        flat.setGlyph(QPixmap::fromImage(glyph));
    }
    // Three pixels cover the widest edge, the Win31 frame of one and bevel of two, so only the
    // content is left.
    static QRect inside(const QWidget& w) { return w.rect().adjusted(3, 3, -3, -3); }
};

TEST_F(Content, Win31HoverChangesNothingAndPressingShiftsTheCaptionByOnePixel) {
    const QImage normal = kelvo::test::render(win31);
    kelvo::test::enter(win31, kInside);
    const QImage hovered = kelvo::test::render(win31);
    QTest::mousePress(&win31, Qt::LeftButton, {}, kInside);
    const QImage pressed = kelvo::test::render(win31);
    QTest::mouseRelease(&win31, Qt::LeftButton, {}, kInside);
    kelvo::test::keep(normal, "win31-normal", 4);
    kelvo::test::keep(pressed, "win31-pressed", 4);
    EXPECT_EQ(hovered, normal);
    const QRect ink = kelvo::test::inkBox(normal, kWindowGrey, inside(win31));
    ASSERT_FALSE(ink.isEmpty());
    // The box has to keep its size as well as move, so a caption cut off at the edge would fail.
    EXPECT_EQ(kelvo::test::inkBox(pressed, kWindowGrey, inside(win31)), ink.translated(1, 1));
    // The caption's advance is centred; its ink may sit a bearing or two to one side.
    EXPECT_NEAR(ink.center().x(), win31.width() / 2.0, 3);
    EXPECT_NEAR(ink.center().y(), win31.height() / 2.0, 2.5);
    EXPECT_LT(ink.height(), 20) << "one line";
}

TEST_F(Content, TheGlyphIsCentredWithItsGroundTransparentAndMovesWhenPressed) {
    const QImage rest = kelvo::test::render(flat);
    kelvo::test::enter(flat, kInside);
    const QImage hovered = kelvo::test::render(flat);
    QTest::mousePress(&flat, Qt::LeftButton, {}, kInside);
    const QImage pressed = kelvo::test::render(flat);
    QTest::mouseRelease(&flat, Qt::LeftButton, {}, kInside);
    kelvo::test::keep(rest, "flat-rest");
    kelvo::test::keep(hovered, "flat-hovered");
    kelvo::test::keep(pressed, "flat-pressed");
    // For the 8 by 6 glyph in a 40 by 40 button this is 16, 17, which puts the red block at 18,
    // 19.
    const QPoint origin((40 - 8) / 2, (40 - 6) / 2);
    // At rest flat has no edge, so the whole button can be searched: the white ground would show
    // as ink if it were drawn.
    EXPECT_EQ(kelvo::test::inkBox(rest, kPanelGrey, flat.rect()),
              QRect(origin + QPoint(2, 2), QSize(4, 2)));
    EXPECT_EQ(kelvo::test::at(rest, origin.x() + 2, origin.y() + 2), QColor(Qt::red));
    EXPECT_EQ(kelvo::test::inkBox(hovered, kPanelGrey, inside(flat)),
              QRect(origin + QPoint(2, 2), QSize(4, 2)));
    // Pressed, the block moves by one pixel each way, to 19, 20.
    EXPECT_EQ(kelvo::test::inkBox(pressed, kPanelGrey, inside(flat)),
              QRect(origin + QPoint(3, 3), QSize(4, 2)));
}

TEST_F(Content, TheFaceFollowsTheParentsColour) {
    QPalette pal = panel.palette();
    pal.setColor(QPalette::Window, QColor(10, 120, 30));
    // Set after the button was built and shown, so a colour kept from then would fail.
    panel.setPalette(pal);
    // The flat look has no edge at rest, so 1, 1 is plain face.
    EXPECT_EQ(kelvo::test::at(kelvo::test::render(flat), 1, 1), QColor(10, 120, 30));
}

}  // namespace
