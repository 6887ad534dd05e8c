#include <gtest/gtest.h>

#include <QLabel>
#include <string>

#include "app/main.h"
#include "tests/support/outerframe.h"
#include "toolkit/windowsystem/standinfonts.h"
#include "ui_main.h"

// FormLoader fitting the window's design, made at 120 pixels per inch, to other screens.
namespace {

class ScaledWindow : public testing::TestWithParam<int> {};

TEST_P(ScaledWindow, NoCaptionIsCutOff) {
    kelvo::StandInFonts::install();
    TForm1 window(GetParam());
    window.show();
    window.FormActivate();
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (label->objectName().startsWith("Label")) {
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width())
                << label->objectName().toStdString();
        }
    }
    for (TLMDSpeedButton* button : window.findChildren<TLMDSpeedButton*>()) {
        EXPECT_LE(button->fontMetrics().horizontalAdvance(button->caption()) + 4, button->width())
            << button->objectName().toStdString();
    }
    for (TRxSpinEdit* field : window.findChildren<TRxSpinEdit*>()) {
        // The upper limit stands for the longest text, so a limit of 10000 needs room for five
        // digits, ending at least 4 pixels before the buttons.
        const QString widest = QString::number(static_cast<int>(field->maxValue()));
        EXPECT_LE(field->fontMetrics().horizontalAdvance(widest), field->buttonRect().left() - 4)
            << field->objectName().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Resolutions, ScaledWindow, testing::Values(120, 96, 144),
                         [](const auto& info) { return std::to_string(info.param) + "ppi"; });

TEST(ScaledWindow, At96PixelsPerInchTheDesignShrinksByThirteenSixteenths) {
    kelvo::StandInFonts::install();
    TForm1 window(96);
    window.show();
    window.FormActivate();
    const Ui::TForm1& c = window.controls();
    EXPECT_EQ(c.But2->geometry(), QRect(7, 172, 268, 26));
    // But2's right edge at 7 + 268 = 275 plus a margin of 10 gives 285, frame included.
    EXPECT_EQ(kelvo::test::outerFrame(window).width(), 7 + 268 + 10);
    EXPECT_EQ(window.height(), 202 + 26 + 39 + 10);
    EXPECT_EQ(c.MessageLength->font().pixelSize(), 12);  // 15 × 13/16 = 12.2
    EXPECT_EQ(c.bExit->size(), QSize(32, 33));           // the glyph itself is never scaled
}

}  // namespace
