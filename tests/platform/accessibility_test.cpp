/*
 * Reads the buttons, labels and spin edits through Qt's accessibility interfaces, as assistive
 * software does, and compares that with the widgets themselves. SetUp() builds a window with two
 * labels tied to one field and gives the focus to another, so a test can tell whether an action
 * moved it. Actions and values go in through the interface; text, signals and the events noted by
 * the probe show the effect. A change of text must give one announcement, and an action without a
 * change none.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>

#include "platform/label.h"
#include "platform/lmdspeedbutton.h"
#include "platform/rxspinedit.h"
#include "tests/support/accessibilityprobe.h"
#include "tests/support/namedrow.h"

namespace {

// A captioned button, a glyph-only button, and a field named by a caption and a unit, read as a
// screen reader reads them while another field has the focus.
class AccessibilityTest : public testing::Test {
protected:
    void SetUp() override {
        window.resize(346, 140);
        // The unit is made before the caption: the name still reads left to right.
        unit.setGeometry(310, 12, 24, 16);
        unit.setBuddy(&field);
        caption.setGeometry(10, 12, 190, 16);
        caption.setBuddy(&field);
        field.setGeometry(210, 8, 95, 24);
        // The range comes before the value, so that 4 is judged against 1 to 36.
        field.setMinValue(1);
        field.setMaxValue(36);
        field.setValue(4);
        other.setGeometry(210, 40, 95, 24);
        calc.setGeometry(8, 70, 330, 32);
        calc.setCaption("Рассчитать количество каналов");
        calc.setHint("Рассчитать, сколько необходимо каналов");
        exit.setGeometry(296, 100, 40, 40);
        exit.setAccessibleName("Выход");
        window.show();
        window.activateWindow();
        // A widget has the focus only in an active window, so hasFocus() would be false in the
        // tests without this wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        other.setFocus();
        // Drops the events caused by the setup, so that a test sees just its own.
        probe.clear();
    }

    // Qt keeps and frees the interface, so callers must not delete it.
    static QAccessibleInterface* of(QWidget& w) {
        return QAccessible::queryAccessibleInterface(&w);
    }

    kelvo::test::AccessibilityProbe probe;
    // Declared before its children: members are destroyed in reverse order, so the children are
    // gone before the window, which would otherwise try to delete them. The probe comes first and
    // so outlives them all.
    QWidget window;
    TLabel unit{&window};
    TLabel caption{&window};
    TRxSpinEdit field{&window};
    TRxSpinEdit other{&window};
    TLMDSpeedButton calc{&window};
    TLMDSpeedButton exit{&window};
};

TEST_F(AccessibilityTest, ButtonsArePushButtonsNamedByCaptionOrNameAndDescribedByTheirHint) {
    struct Row {
        const char* what;
        TLMDSpeedButton& button;
        QString name;
        QString description;
    };
    for (const Row& r : {Row{"captioned", calc, "Рассчитать количество каналов",
                             "Рассчитать, сколько необходимо каналов"},
                         Row{"glyph only", exit, "Выход", ""}}) {
        SCOPED_TRACE(r.what);
        QAccessibleInterface* a = of(r.button);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->role(), QAccessible::PushButton);
        EXPECT_EQ(a->text(QAccessible::Name), r.name);
        EXPECT_EQ(a->text(QAccessible::Description), r.description);
        EXPECT_FALSE(a->state().focusable);
        ASSERT_NE(a->actionInterface(), nullptr);
        // The whole list is compared: press is the one action, with no focus action beside it,
        // which agrees with the button not being focusable.
        EXPECT_EQ(a->actionInterface()->actionNames(),
                  QStringList{QAccessibleActionInterface::pressAction()});
        EXPECT_TRUE(a->actionInterface()
                        ->keyBindingsForAction(QAccessibleActionInterface::pressAction())
                        .isEmpty());
    }
}

TEST_F(AccessibilityTest, PressClicksOnceAndLeavesTheFocusWhereItWas) {
    QSignalSpy clicks(&calc, &TLMDSpeedButton::clicked);
    of(calc)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_TRUE(other.hasFocus());
    // A focus action, which the plain widget's interface would offer, does nothing here.
    of(calc)->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
    EXPECT_TRUE(other.hasFocus());
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(AccessibilityTest, TheFieldIsASpinBoxNamedByItsLabelsLeftToRight) {
    caption.setText("Количество каналов:");
    unit.setText("шт.");
    QAccessibleInterface* a = of(field);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::SpinBox);
    // The labels are joined by a comma in order of position, and the colon at the end of the
    // caption is dropped.
    EXPECT_EQ(a->text(QAccessible::Name), "Количество каналов, шт.");
    EXPECT_TRUE(a->state().editable);
    EXPECT_TRUE(a->state().focusable);
    // A name of its own, where the form gives one, comes first.
    field.setAccessibleName("Каналы");
    EXPECT_EQ(a->text(QAccessible::Name), "Каналы");
}

TEST_F(AccessibilityTest, CaptionsAreTheLabelsOfTheirField) {
    const auto labelsOf = [](QAccessibleInterface* a) {
        QList<QObject*> objects;
        // A pair holds the related interface and its relation. The name other hides the fixture's
        // field of that name inside this lambda.
        for (const auto& [other, relation] : a->relations(QAccessible::Label)) {
            EXPECT_EQ(relation, QAccessible::Label);
            objects << other->object();
        }
        return objects;
    };
    const QList<QObject*> labels = labelsOf(of(field));
    EXPECT_EQ(labels.size(), 2);
    EXPECT_TRUE(labels.contains(&caption));
    EXPECT_TRUE(labels.contains(&unit));
    EXPECT_TRUE(labelsOf(of(other)).isEmpty());
    // The same tie seen from the label's side: it leads back to its one field.
    const auto labelled = of(caption)->relations(QAccessible::Labelled);
    ASSERT_EQ(labelled.size(), 1);
    EXPECT_EQ(labelled.front().first->object(), &field);
}

struct ValueRow : kelvo::test::NamedRow {
    QString text;
    double value;
};
// AccessibilityTest is a testing::Test already, so the parameter is added through
// WithParamInterface; TestWithParam would bring in a second Test base.
class FieldValue : public AccessibilityTest, public testing::WithParamInterface<ValueRow> {};

TEST_P(FieldValue, IsWhatReadingTheFieldGivesWithItsRangeAndItsText) {
    field.setText(GetParam().text);
    QAccessibleInterface* a = of(field);
    QAccessibleValueInterface* v = a->valueInterface();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->currentValue().toDouble(), GetParam().value);
    EXPECT_EQ(v->minimumValue().toDouble(), 1);
    EXPECT_EQ(v->maximumValue().toDouble(), 36);
    EXPECT_EQ(v->minimumStepSize().toDouble(), 1);
    QAccessibleTextInterface* t = a->textInterface();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->characterCount(), GetParam().text.size());
    EXPECT_EQ(t->text(0, t->characterCount()), GetParam().text);
    EXPECT_EQ(a->text(QAccessible::Value), GetParam().text);
}

// setText() leaves the text as typed, so 99 is reported although the maximum is 36, and -5
// although the minimum is 1. A 0x prefix is read as hexadecimal, giving 16. Empty text and 1a
// count as the minimum, 1, while the text interface still shows what was typed.
INSTANTIATE_TEST_SUITE_P(Texts, FieldValue,
                         testing::Values(ValueRow{"in_range", "4", 4},
                                         ValueRow{"typed_above_range_unclamped", "99", 99},
                                         ValueRow{"negative", "-5", -5},
                                         ValueRow{"empty_reads_the_minimum", "", 1},
                                         ValueRow{"pasted_hex", "0x10", 16},
                                         ValueRow{"not_a_number_reads_the_minimum", "1a", 1}),
                         kelvo::test::rowName);

TEST_F(AccessibilityTest, IncreaseAndDecreaseStepLikeTheArrowKeysWithOneChangeEach) {
    QAccessibleActionInterface* actions = of(field)->actionInterface();
    ASSERT_NE(actions, nullptr);
    EXPECT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::increaseAction()));
    EXPECT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::decreaseAction()));
    struct Row {
        const char* what;
        QString before;
        QString action;
        QString after;
    };
    const QString up = QAccessibleActionInterface::increaseAction();
    const QString down = QAccessibleActionInterface::decreaseAction();
    // A step starts from the value read and is then held to the range: 40 goes to 41 and is cut to
    // 36, and an empty field reads 1 and goes to 2. At a limit the text stays the same, so neither
    // a signal nor an event may follow.
    for (const Row& r :
         {Row{"up", "4", up, "5"}, Row{"down", "4", down, "3"},
          Row{"up at the maximum", "36", up, "36"}, Row{"down at the minimum", "1", down, "1"},
          Row{"up from a typed number above the range", "40", up, "36"},
          Row{"up from an empty field", "", up, "2"}}) {
        SCOPED_TRACE(r.what);
        // Done before the spy is made and the probe is cleared, so the change made here is not
        // counted.
        field.setText(r.before);
        QSignalSpy changes(&field, &TRxSpinEdit::changed);
        probe.clear();
        actions->doAction(r.action);
        EXPECT_EQ(field.text(), r.after);
        const int expected = r.after == r.before ? 0 : 1;
        EXPECT_EQ(changes.count(), expected);
        EXPECT_EQ(probe.valueChanges(&field).size(), static_cast<size_t>(expected));
        EXPECT_TRUE(other.hasFocus());
    }
}

TEST_F(AccessibilityTest, EveryChangeOfTheTextAnnouncesTheValueReadOnce) {
    field.setValue(19);
    EXPECT_EQ(probe.valueChanges(&field), std::vector<QVariant>{19.0});
    probe.clear();
    field.setValue(19);  // leaves the text as it was
    EXPECT_TRUE(probe.valueChanges(&field).empty());
    field.setFocus();
    // With everything selected, one Backspace empties the field, which is announced as the
    // minimum, 1. Typing 7 then makes the second change.
    field.selectAll();
    QTest::keyClick(&field, Qt::Key_Backspace);
    QTest::keyClicks(&field, "7");
    EXPECT_EQ(probe.valueChanges(&field), (std::vector<QVariant>{1.0, 7.0}));
}

TEST_F(AccessibilityTest, AScreenReaderSetsTheValueAsAWriteDoes) {
    QSignalSpy changes(&field, &TRxSpinEdit::changed);
    // Unlike typed text, a value set this way is held to the range, so 99 becomes 36; 12.5 is
    // stored as the whole number 12. The text goes from 4 to 36 to 12, hence two changes.
    of(field)->valueInterface()->setCurrentValue(99);
    EXPECT_EQ(field.text(), "36");
    of(field)->valueInterface()->setCurrentValue(12.5);
    EXPECT_EQ(field.text(), "12");
    EXPECT_EQ(changes.count(), 2);
}

TEST_F(AccessibilityTest, TheTextInterfaceFollowsTheLineEditsLayoutAndSelection) {
    field.setText("100");
    // The line edit places its text for hit tests where it last painted it.
    field.repaint();
    QAccessibleTextInterface* t = of(field)->textInterface();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The rectangle is in screen coordinates, so it is mapped back to the field before the
        // line edit is asked.
        const QRect r = t->characterRect(i);
        ASSERT_FALSE(r.isEmpty());
        EXPECT_EQ(t->offsetAtPoint(r.center()), i);
        // Just inside its left edge, the line edit itself puts the cursor before character i.
        const QPoint local = field.mapFromGlobal(QPoint(r.left() + 1, r.center().y()));
        EXPECT_EQ(field.cursorPositionAt(local), i);
    }
    // Inside the field but near its corner, away from the characters, so there is no offset to
    // report.
    EXPECT_EQ(t->offsetAtPoint(field.mapToGlobal(QPoint(3, 3))), -1);
    // The end is exclusive: 1 to 3 covers the characters at 1 and 2. The first argument is the
    // number of the selection, and a line edit has at most one.
    t->setSelection(0, 1, 3);
    EXPECT_EQ(field.selectedText(), "00");
    int start = -1;
    int end = -1;
    t->selection(0, &start, &end);
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(1, 3));
    EXPECT_EQ(t->selectionCount(), 1);
    t->removeSelection(0);
    EXPECT_EQ(t->selectionCount(), 0);
}

}  // namespace
