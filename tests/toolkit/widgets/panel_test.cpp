#include "toolkit/widgets/panel.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QWidget>

#include "tests/toolkit/widgets/looks.h"
#include "toolkit/drawing/classicgreys.h"

namespace {

using kelvo::test::at;

TEST(Panel, FillsItsColourInsideARaisedOnePixelBevel) {
    TPanel panel;
    panel.resize(20, 10);
    const QColor face(200, 190, 180);
    panel.setColor(face);
    EXPECT_EQ(panel.color(), face);
    const QImage image = kelvo::test::render(panel);
    const QColor light(Qt::white);
    const QColor shadow = kelvo::kClassicShadow;
    // The light edges first, the shadow ones over them: both far corners are in shadow.
    struct Row {
        int x, y;
        QColor expected;
    };
    for (const Row& r : {Row{0, 0, light}, Row{10, 0, light}, Row{0, 5, light}, Row{19, 0, shadow},
                         Row{19, 5, shadow}, Row{0, 9, shadow}, Row{10, 9, shadow},
                         Row{19, 9, shadow}, Row{1, 1, face}, Row{10, 5, face}, Row{18, 8, face}}) {
        EXPECT_EQ(at(image, r.x, r.y), r.expected) << "at " << r.x << ", " << r.y;
    }
}

TEST(Panel, TellsOfEachChangeOfItsSizeAndNeverTakesTheFocus) {
    // A control on a window, as on the form: Windows gives a window of its own a least width.
    QWidget form;
    TPanel panel(&form);
    panel.resize(20, 10);
    form.show();  // a hidden widget hears of its size only when shown
    QSignalSpy resized(&panel, &TPanel::resized);
    panel.resize(30, 10);
    panel.resize(30, 10);  // the same size again is no change
    panel.resize(30, 47);
    EXPECT_EQ(resized.count(), 2);
    EXPECT_EQ(panel.ClientWidth(), 30);
    EXPECT_EQ(panel.focusPolicy(), Qt::NoFocus);
}

}  // namespace
