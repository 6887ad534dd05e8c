/*
 * Asks Qt's accessibility layer about labels, spin edits and speed buttons and compares the
 * answers with what the widgets hold: roles, names, actions, values, selections and the events
 * raised. A global environment installs the interfaces before the tests run, and a fixture then
 * builds a small active window in which a second field has the focus, so that a test can tell
 * whether an action moved it. A test changes a widget, fetches its interface and reads either that
 * or the probe, which collects events from the moment it was last cleared. Expected values
 * therefore depend on the fixture's range and on when the probe was cleared.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>

#include <functional>

#include "tests/support/accessibilityprobe.h"
#include "tests/support/namedrow.h"
#include "toolkit/accessible/accessibleinterfaces.h"
#include "toolkit/accessible/announcement.h"
#include "toolkit/accessible/spineditaccessible.h"
#include "toolkit/widgets/label.h"
#include "toolkit/widgets/lmdspeedbutton.h"
#include "toolkit/widgets/rxspinedit.h"

namespace {

// Registered before any control exists, as the program does at its start.
struct InterfacesInstalled : testing::Environment {
    void SetUp() override { kelvo::AccessibleInterfaces::install(); }
};
// GoogleTest owns the environment and deletes it, so nothing here frees it. The variable is there
// to make the registration run during static initialisation, before the tests start; its value is
// not read.
[[maybe_unused]] testing::Environment* const kInterfaces =
    testing::AddGlobalTestEnvironment(new InterfacesInstalled);

// A captioned button, a glyph-only button, and a field named by a caption and a unit, read as a
// screen reader reads them while another field has the focus.
class AccessibilityTest : public testing::Test {
protected:
    // The last steps depend on their order: the window has to be active before setFocus can give
    // the other field the real focus, and the probe is cleared last so that showing, naming and
    // focusing leave no events for a test to count.
    void SetUp() override {
        window.resize(346, 140);
        // The unit is made before the caption: the name still reads left to right.
        unit.setGeometry(310, 12, 24, 16);
        unit.setBuddy(&field);
        caption.setGeometry(10, 12, 190, 16);
        caption.setBuddy(&field);
        field.setGeometry(210, 8, 95, 24);
        // The tests below rely on this range and value: 4 steps to 5 or 3, stepping stops at 36
        // and at 1, and text that is no number reads as 1.
        field.setMinValue(1);
        field.setMaxValue(36);
        field.setValue(4);
        other.setGeometry(210, 40, 95, 24);
        calc.setGeometry(8, 70, 330, 32);
        calc.setCaption("Рассчитать количество каналов");
        calc.setHint("Рассчитать, сколько необходимо каналов");
        // This button gets neither caption nor hint, so its name can come only from the accessible
        // name and its description stays empty.
        exit.setGeometry(296, 100, 40, 40);
        exit.setAccessibleName("Выход");
        window.show();
        window.activateWindow();
        // A fatal failure here makes GoogleTest skip the test's body, so the focus checks do not
        // run in a window that never became active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        other.setFocus();
        probe.clear();
    }

    // Qt keeps the interface in its own cache and owns it; callers must not delete it.
    static QAccessibleInterface* of(QWidget& w) {
        return QAccessible::queryAccessibleInterface(&w);
    }

    // Declared first, so it exists before the widgets are made and outlives them.
    kelvo::test::AccessibilityProbe probe;
    // The window must stay declared ahead of the controls. Members are destroyed in reverse order,
    // so the controls detach from their parent before it goes; the other way round the window
    // would delete children that are members and not on the heap.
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
        // The state has to agree with the behaviour: a press leaves the focus alone, so the button
        // must not be offered as a place for it.
        EXPECT_FALSE(a->state().focusable);
        ASSERT_NE(a->actionInterface(), nullptr);
        EXPECT_EQ(a->actionInterface()->actionNames(),
                  QStringList{QAccessibleActionInterface::pressAction()});
        EXPECT_TRUE(a->actionInterface()
                        ->keyBindingsForAction(QAccessibleActionInterface::pressAction())
                        .isEmpty());
    }
}

// The flat button's caption has no shortcut: an ampersand in it is text.
TEST_F(AccessibilityTest, AnAmpersandInACaptionIsReadAsWritten) {
    calc.setCaption("&Exit");
    EXPECT_EQ(of(calc)->text(QAccessible::Name), "&Exit");
}

TEST_F(AccessibilityTest, PressClicksOnceAndLeavesTheFocusWhereItWas) {
    QSignalSpy clicks(&calc, &TLMDSpeedButton::clicked);
    of(calc)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_TRUE(other.hasFocus());
    // A focus action, which the plain widget's interface would offer, does nothing here.
    of(calc)->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
    EXPECT_TRUE(other.hasFocus());
    // Still 1, so the focus action was not taken for a press either.
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(AccessibilityTest, TheFieldIsASpinBoxNamedByItsCaptionDescribedByTheForm) {
    // The name drops the caption's closing colon: "Количество каналов:" is read as "Количество
    // каналов". The announcement tested further down keeps it.
    caption.setText("Количество каналов:");
    unit.setText("шт.");
    field.setAccessibleDescription("штук, от 1 до 36");
    QAccessibleInterface* a = of(field);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::SpinBox);
    // The unit right of the field is no part of the name: the description says it.
    EXPECT_EQ(a->text(QAccessible::Name), "Количество каналов");
    EXPECT_EQ(a->text(QAccessible::Description), "штук, от 1 до 36");
    EXPECT_TRUE(a->state().editable);
    EXPECT_TRUE(a->state().focusable);
    // A name of its own, where the form gives one, comes first.
    field.setAccessibleName("Каналы");
    EXPECT_EQ(a->text(QAccessible::Name), "Каналы");
}

TEST_F(AccessibilityTest, TheFieldClaimsNoLabelWhileItsCaptionsStillLabelIt) {
    // Orca says a labelled-by relation and then the name: the caption would be heard twice.
    EXPECT_TRUE(of(field)->relations(QAccessible::Label).isEmpty());
    EXPECT_TRUE(of(field)->relations().isEmpty());
    for (TLabel* label : {&caption, &unit}) {
        // The link is stated from the label's side alone. A relation is a pair of interface and
        // kind, so front().first is the field the label is the buddy of; the unit has this link
        // too, although it is no part of the name.
        const auto labelled = of(*label)->relations(QAccessible::Labelled);
        ASSERT_EQ(labelled.size(), 1);
        EXPECT_EQ(labelled.front().first->object(), &field);
    }
}

// The sentence is built from the text as shown and not from the value read: an emptied field is
// announced by its caption alone, although its value reads as the minimum, 1. Parts are joined by
// single spaces, and a missing one leaves no space behind.
TEST_F(AccessibilityTest, TheAnnouncementIsTheCaptionTheValueAndTheUnitAsShown) {
    struct Row {
        const char* what;
        QString caption;
        QString unit;
        QString text;
        QString said;
    };
    for (const Row& r :
         {Row{"with a unit", "Время оповещения:", "мин.", "19", "Время оповещения: 19 мин."},
          Row{"without one", "Количество каналов:", "", "15", "Количество каналов: 15"},
          Row{"an emptied field", "Количество каналов:", "", "", "Количество каналов:"}}) {
        SCOPED_TRACE(r.what);
        caption.setText(r.caption);
        unit.setText(r.unit);
        field.setText(r.text);
        EXPECT_EQ(kelvo::SpinEditAccessible::announcement(field), r.said);
    }
}

TEST_F(AccessibilityTest, AnAnnouncementIsANotificationShownWithoutTakingTheFocus) {
    caption.setText("Время оповещения:");
    unit.setText("мин.");
    field.setText("19");
    // The second round repeats the same text with the announcement widget already there, where a
    // change of text alone would give nothing to report.
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        probe.clear();
        kelvo::SpinEditAccessible::announceValue(&field);
        // The same sentence twice is shown, and heard, twice.
        EXPECT_EQ(probe.announcements(), std::vector<QString>{"Время оповещения: 19 мин."});
        EXPECT_TRUE(other.hasFocus());
    }
    auto* announcement = window.findChild<kelvo::Announcement*>();
    ASSERT_NE(announcement, nullptr);
    // Two announcements have been made by now, yet there is one widget: it is used again, so
    // repeated steps do not pile up children in the window.
    EXPECT_EQ(window.findChildren<kelvo::Announcement*>().size(), 1);
    QAccessibleInterface* a = of(*announcement);
    EXPECT_EQ(a->role(), QAccessible::Notification);
    EXPECT_FALSE(a->state().focusable);
    // It takes no room: nothing a sighted operator sees and nothing under the mouse.
    EXPECT_TRUE(announcement->geometry().isEmpty());
    EXPECT_TRUE(announcement->testAttribute(Qt::WA_TransparentForMouseEvents));
}

// Two things are compared: hasSelectedText says what is selected on the screen, selectionCount
// what a screen reader is told. They differ when the field selects its text by itself, on entering
// or stepping, and agree when the operator's keys made the selection.
TEST_F(AccessibilityTest, TheSelectionTheFieldMakesItselfIsNotReportedTheOperatorsIs) {
    QAccessibleTextInterface* t = of(field)->textInterface();
    struct Row {
        const char* what;
        std::function<void()> act;
        bool selected;
        int reported;
    };
    for (const Row& r :
         {Row{"entered by Tab", [&] { QTest::keyClick(&other, Qt::Key_Tab); }, true, 0},
          Row{"stepped up",
              [&] {
                  field.setFocus();
                  QTest::keyClick(&field, Qt::Key_Up);
              },
              true, 0},
          // Already all selected on entering: Ctrl+A changes nothing but whose selection it is.
          Row{"selected by the operator",
              [&] {
                  field.setFocus();
                  QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
              },
              true, 1},
          Row{"part selected with Shift",
              [&] {
                  // End drops the selection made on entering and puts the cursor after "14";
                  // Shift+Left then selects the 4, so the reported range is one character long.
                  field.setFocus();
                  QTest::keyClick(&field, Qt::Key_End);
                  QTest::keyClick(&field, Qt::Key_Left, Qt::ShiftModifier);
              },
              true, 1}}) {
        SCOPED_TRACE(r.what);
        // Leaving the field and writing its text anew makes the row independent of the selection
        // the row before it left.
        other.setFocus();
        field.setText("14");
        r.act();
        ASSERT_TRUE(field.hasFocus());
        EXPECT_EQ(field.hasSelectedText(), r.selected);
        EXPECT_EQ(t->selectionCount(), r.reported);
        // Equal starting values make the difference 0 when no selection is reported, whether the
        // call leaves them untouched or sets both to the same offset.
        int start = -1;
        int end = -1;
        t->selection(0, &start, &end);
        EXPECT_EQ(end - start, r.reported ? static_cast<int>(field.selectedText().size()) : 0);
    }
}

struct ValueRow : kelvo::test::NamedRow {
    QString text;
    double value;
};
// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in testing::Test a second time.
class FieldValue : public AccessibilityTest, public testing::WithParamInterface<ValueRow> {};

// Reading does not clamp: 99 stays 99 beside a maximum of 36, and -5 stays -5. The minimum stands
// in where the text gives no number, as for "" and "1a", while "0x10" is read as hexadecimal, 16.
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
    // The Value text is the field's text itself, so an empty field gives an empty string here
    // while its numeric value is 1.
    EXPECT_EQ(a->text(QAccessible::Value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Texts, FieldValue,
                         testing::Values(ValueRow{"in_range", "4", 4},
                                         ValueRow{"typed_above_range_unclamped", "99", 99},
                                         ValueRow{"negative", "-5", -5},
                                         ValueRow{"empty_reads_the_minimum", "", 1},
                                         ValueRow{"pasted_hex", "0x10", 16},
                                         ValueRow{"not_a_number_reads_the_minimum", "1a", 1}),
                         kelvo::test::rowName);

// A step starts from the value read and ends inside the range: an empty field counts as 1 and goes
// up to 2, and 40 goes to 36 and not to 41.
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
    for (const Row& r :
         {Row{"up", "4", up, "5"}, Row{"down", "4", down, "3"},
          Row{"up at the maximum", "36", up, "36"}, Row{"down at the minimum", "1", down, "1"},
          Row{"up from a typed number above the range", "40", up, "36"},
          Row{"up from an empty field", "", up, "2"}}) {
        SCOPED_TRACE(r.what);
        field.setText(r.before);
        // The spy is made and the probe cleared after the text is written, so that this write is
        // not counted with the action's change.
        QSignalSpy changes(&field, &TRxSpinEdit::changed);
        probe.clear();
        actions->doAction(r.action);
        EXPECT_EQ(field.text(), r.after);
        // What counts is whether the text differs: up from 36 leaves 36 and must raise nothing,
        // while up from 40 also ends at 36 but is one change.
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
    // With the whole text selected a single Backspace empties the field, which reads as the
    // minimum, 1; typing 7 is the second change. Without the selection it would remove one digit
    // of 19 and the first value would be another.
    field.selectAll();
    QTest::keyClick(&field, Qt::Key_Backspace);
    QTest::keyClicks(&field, "7");
    EXPECT_EQ(probe.valueChanges(&field), (std::vector<QVariant>{1.0, 7.0}));
}

// A written value is fitted to the field, unlike typed text: 99 becomes 36 and 12.5 becomes 12.
// Both writes change the text, hence two signals.
TEST_F(AccessibilityTest, AScreenReaderSetsTheValueAsAWriteDoes) {
    QSignalSpy changes(&field, &TRxSpinEdit::changed);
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
        // Character rectangles are in screen coordinates, so their centre goes to offsetAtPoint as
        // it is, while the line edit's own hit test needs the point mapped back into the widget.
        const QRect r = t->characterRect(i);
        ASSERT_FALSE(r.isEmpty());
        EXPECT_EQ(t->offsetAtPoint(r.center()), i);
        // Just inside its left edge, the line edit itself puts the cursor before character i.
        const QPoint local = field.mapFromGlobal(QPoint(r.left() + 1, r.center().y()));
        EXPECT_EQ(field.cursorPositionAt(local), i);
    }
    // The field's corner lies on no character, and the answer is -1, not the nearest offset.
    EXPECT_EQ(t->offsetAtPoint(field.mapToGlobal(QPoint(3, 3))), -1);
    // The end offset is exclusive: 1 to 3 of "100" takes characters 1 and 2. A selection set this
    // way is reported, unlike one the field makes by itself.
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
