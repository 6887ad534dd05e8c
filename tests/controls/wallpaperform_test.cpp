#include <gtest/gtest.h>

#include <QTest>

#include "controls/RyxWallPaperBMP.h"
#include "ui_wallpaperform.h"

namespace {

// The form names Align three ways: bare (uic scopes it by the class), by namespace, by class.
TEST(WallpaperForm, FormDefinitionSetsAlignAndSize) {
    QWidget form;
    Ui::WallpaperForm ui;
    ui.setupUi(&form);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    EXPECT_EQ(ui.BackImage2->align(), kelvo::alClient);
    EXPECT_EQ(ui.Strip->align(), kelvo::alBottom);
    EXPECT_EQ(ui.Loose->align(), kelvo::alNone);
    EXPECT_EQ(ui.Strip->geometry(), QRect(0, 286, 346, 47));
    EXPECT_EQ(ui.BackImage2->geometry(), QRect(0, 0, 346, 286));
    EXPECT_EQ(ui.Loose->size(), QSize(34, 12));
}

}  // namespace
