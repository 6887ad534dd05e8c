/*
 * Checks how TLabel fits its box to its text. With auto size the box takes the text's width and
 * height; without it a right-aligned caption wider than its box grows to the left and a
 * left-aligned one stays as set. The first fitting shows only after ensurePolished(), so the tests
 * call it between setting the text and reading the geometry, and compare with QFontMetrics of the
 * label's own font.
 */
#include "toolkit/widgets/label.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QWidget>

namespace {

// A caption on a form, as the form definition sets it: box first, text after.
struct LabelTest : testing::Test {
    QWidget form;
    TLabel label{&form};
    int textWidth() const { return QFontMetrics(label.font()).horizontalAdvance(label.text()); }
};

TEST_F(LabelTest, WithAutoSizeTakesTheSizeOfItsTextOnceShownAndKeepsItsLeftEdge) {
    label.setGeometry(10, 5, 200, 40);
    label.setAutoSize(true);
    label.setText("Количество каналов:");
    // Nothing is measured before the caption is polished for showing.
    EXPECT_EQ(label.geometry(), QRect(10, 5, 200, 40));
    label.ensurePolished();
    EXPECT_EQ(label.geometry(), QRect(10, 5, textWidth(), QFontMetrics(label.font()).height()));
    // A font of its own later fits it again.
    QFont larger = label.font();
    larger.setPixelSize(30);
    label.setFont(larger);
    EXPECT_EQ(label.size(), QSize(textWidth(), QFontMetrics(larger).height()));
    EXPECT_EQ(label.pos(), QPoint(10, 5));
}

TEST_F(LabelTest, WithoutAutoSizeARightAlignedCaptionTooWideGrowsToTheLeftOnly) {
    struct Row {
        const char* name;
        Qt::Alignment alignment;
        bool grows;
    };
    for (const Row& r : {Row{"right", Qt::AlignRight | Qt::AlignVCenter, true},
                         Row{"left", Qt::AlignLeft | Qt::AlignVCenter, false}}) {
        SCOPED_TRACE(r.name);
        TLabel caption(&form);
        caption.setAlignment(r.alignment);
        caption.setGeometry(100, 5, 10, 16);
        caption.setText("Время дозвона до абонента:");
        caption.ensurePolished();
        const int width = QFontMetrics(caption.font()).horizontalAdvance(caption.text());
        ASSERT_GT(width, 10);
        // The box runs from 100 to 110. Growing leftwards keeps 110 as the right edge, so the left
        // one is 110 - width; the height of 16 is not touched.
        EXPECT_EQ(caption.geometry(),
                  r.grows ? QRect(110 - width, 5, width, 16) : QRect(100, 5, 10, 16));
    }
}

TEST_F(LabelTest, ShowsItsTextAsWrittenAndNeverTakesTheFocus) {
    // With rich text detection the tags would be read as bold.
    label.setText("<b>60</b>");
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
    EXPECT_EQ(label.focusPolicy(), Qt::NoFocus);
}

}  // namespace
