#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QSignalSpy>
#include <QWidget>

#include "calc/rgb.h"
#include "toolkit/widgets/lmdspeedbutton.h"
#include "toolkit/widgets/rxspinedit.h"
#include "ui_widgetsform.h"

namespace {

// A form definition sets the controls through their properties, as the window's form will.
class WidgetsFormTest : public testing::Test {
protected:
    void SetUp() override { ui.setupUi(&form); }
    QWidget form;
    Ui::WidgetsForm ui;
};

TEST_F(WidgetsFormTest, TheFieldTakesItsRangeValueColourAndNameFromTheForm) {
    EXPECT_EQ(ui.ChannelsCount->minValue(), 1);
    EXPECT_EQ(ui.ChannelsCount->maxValue(), 36);
    EXPECT_EQ(ui.ChannelsCount->text(), "4");
    EXPECT_EQ(ui.ChannelsCount->fontColor(), kelvo::clBlue);
    EXPECT_EQ(ui.ChannelsCount->accessibleName(), "Количество каналов:");
    // The height follows the font the field is shown with.
    ui.ChannelsCount->ensurePolished();
    EXPECT_EQ(ui.ChannelsCount->geometry(),
              QRect(210, 108, 95, QFontMetrics(ui.ChannelsCount->font()).height() + 8));
    ui.ChannelsCount->setValue(99);
    EXPECT_EQ(ui.ChannelsCount->text(), "36");
}

TEST_F(WidgetsFormTest, TheButtonsTakeTheirLookCaptionAndHintFromTheForm) {
    EXPECT_EQ(ui.But2->buttonStyle(), TLMDSpeedButton::ubsWin31);
    EXPECT_EQ(ui.bExit->buttonStyle(), TLMDSpeedButton::ubsDelphiFlat);
    EXPECT_EQ(ui.But2->caption(), "Рассчитать количество каналов");
    EXPECT_EQ(ui.But2->hint(), "Рассчитать, сколько необходимо каналов");
    EXPECT_TRUE(ui.But2->showHint());
    EXPECT_FALSE(ui.bExit->showHint());
    EXPECT_EQ(ui.But2->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(ui.But2->focusPolicy(), Qt::NoFocus);
}

}  // namespace
