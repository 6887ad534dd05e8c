/*
 * Exercises a field kept in memory, without a window: typing, writing, leaving and stepping. A
 * counter on the change event shows which of these alter the text and which leave it untouched.
 */
#include "calc/memoryfield.h"

#include <gtest/gtest.h>

namespace kelvo {
namespace {

struct MemoryFieldTest : testing::Test {
    // Holds 1 to 36 and starts with the text 4.
    MemoryField field{1, 36, "4"};
    int changes = 0;
    void SetUp() override {
        field.onChange = [this] { ++changes; };
    }
};

TEST_F(MemoryFieldTest, TypedTextIsReadAsTypedWithoutClamping) {
    field.setText("-5");
    EXPECT_EQ(field.value(), -5);
    field.setText("0");
    EXPECT_EQ(field.value(), 0);
    field.setText("");
    // Empty text reads as the minimum, yet the text itself stays empty.
    EXPECT_EQ(field.value(), 1);
    EXPECT_EQ(field.text(), "");
    EXPECT_EQ(changes, 3);
}

TEST_F(MemoryFieldTest, WritingRaisesTheChangeEventInsideTheWrite) {
    std::string seen;
    // Replaces the counter. Seeing 12 here proves that the new text is in place before the event
    // is raised.
    field.onChange = [&] { seen = field.text(); };
    field.setValue(12.5L);
    EXPECT_EQ(seen, "12");
}

TEST_F(MemoryFieldTest, AWriteThatLeavesTheTextRaisesNothing) {
    field.setValue(4);
    // 4.4 rounds to 4, the text already shown.
    field.setValue(4.4L);
    EXPECT_EQ(changes, 0);
}

TEST_F(MemoryFieldTest, LeavingClampsOnlyParsedValuesOutsideTheRange) {
    field.setText("0");
    field.leave();
    EXPECT_EQ(field.text(), "1");
    field.setText("99");
    field.leave();
    EXPECT_EQ(field.text(), "36");
    field.setText("");
    field.leave();
    EXPECT_EQ(field.text(), "");
    // $1F is 31 and within the range, so the hex spelling survives.
    field.setText("$1F");
    field.leave();
    EXPECT_EQ(field.text(), "$1F");
}

TEST_F(MemoryFieldTest, StepsBeyondTheRangeLeaveTheTextAndRaiseNothing) {
    field.setText("36");
    // Setting the text counted as a change, so the counter starts again before the steps.
    changes = 0;
    field.step(+1);
    EXPECT_EQ(field.text(), "36");
    EXPECT_EQ(changes, 0);
    field.step(-1);
    EXPECT_EQ(field.text(), "35");
    EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace kelvo
