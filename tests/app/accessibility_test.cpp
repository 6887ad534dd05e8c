/*
 * Reads and drives the program's window through Qt's accessibility interfaces alone, as assistive
 * software would. Each test gets a freshly shown window, looks up the interface of a widget and
 * compares its role, texts, relations or actions with what is expected. Commands are run by the
 * press action, and the probe then tells which value changes and announcements they caused. It
 * must be cleared just before the step under test, since it also records what the setup causes.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <memory>

#include "app/main.h"
#include "tests/support/accessibilityprobe.h"
#include "tests/support/qtvalues.h"
#include "tests/support/shownwindow.h"
#include "ui_main.h"

namespace {

// The program's window as a screen reader reads and drives it.
struct WindowAccessibility : testing::Test {
    // Declared before the window, so it outlives it: members are destroyed in reverse order.
    kelvo::test::AccessibilityProbe probe;
    std::unique_ptr<TForm1> window;

    void SetUp() override {
        window = kelvo::test::shownWindow(120);
        probe.clear();
    }
    const Ui::TForm1& c() const { return window->controls(); }
    // Qt keeps the interface in its own cache, so callers must not delete it.
    static QAccessibleInterface* of(QWidget* w) { return QAccessible::queryAccessibleInterface(w); }
    static void press(QWidget* button) {
        // No mouse event is involved, so a command is tested apart from the effects of a click,
        // such as a move of the focus.
        of(button)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    }
};

TEST_F(WindowAccessibility, EveryFieldIsASpinButtonNamedByItsCaptionDescribedByUnitAndRange) {
    struct Row {
        TRxSpinEdit* field;
        QString name;
        QString description;
        double value;
        double max;
    };
    for (const Row& r :
         {Row{c().RingLength, "Время дозвона до абонента", "в секундах, от 1 до 120", 30, 120},
          Row{c().MessageLength, "Длительность сообщения", "в секундах, от 1 до 120", 15, 120},
          Row{c().AbonentsCount, "Количество абонентов", "от 1 до 10000", 100, 10000},
          Row{c().ChannelsCount, "Количество каналов", "от 1 до 36", 4, 36},
          Row{c().NotifyLength, "Время оповещения", "в минутах, от 1 до 3650", 5, 3650}}) {
        SCOPED_TRACE(r.field->objectName().toStdString());
        QAccessibleInterface* a = of(r.field);
        EXPECT_EQ(a->role(), QAccessible::SpinBox);
        EXPECT_EQ(a->text(QAccessible::Name), r.name);
        EXPECT_EQ(a->text(QAccessible::Description), r.description);
        // Fatal, unlike the checks above, because the next lines call through this pointer.
        ASSERT_NE(a->valueInterface(), nullptr);
        EXPECT_EQ(a->valueInterface()->currentValue().toDouble(), r.value);
        EXPECT_EQ(a->valueInterface()->minimumValue().toDouble(), 1);
        EXPECT_EQ(a->valueInterface()->maximumValue().toDouble(), r.max);
        // The range said is the field's own: the form cannot change one and forget the other.
        EXPECT_TRUE(a->text(QAccessible::Description)
                        .endsWith(QString("от %1 до %2")
                                      .arg(static_cast<double>(r.field->minValue()))
                                      .arg(static_cast<double>(r.field->maxValue()))));
        // The field itself offers no label; the link is checked from the caption's side in the
        // next test.
        EXPECT_TRUE(a->relations(QAccessible::Label).isEmpty());
    }
}

TEST_F(WindowAccessibility, EveryCaptionAndUnitIsTheLabelOfTheFieldInItsRow) {
    struct Row {
        QWidget* label;
        TRxSpinEdit* field;
    };
    // Three fields appear twice, having both a caption and a unit; the two counts have a caption
    // only.
    for (const Row& r : {Row{c().Label5, c().RingLength}, Row{c().Label8, c().RingLength},
                         Row{c().Label2, c().MessageLength}, Row{c().Label1, c().MessageLength},
                         Row{c().Label4, c().AbonentsCount}, Row{c().Label6, c().ChannelsCount},
                         Row{c().Label7, c().NotifyLength}, Row{c().Label3, c().NotifyLength}}) {
        SCOPED_TRACE(r.label->objectName().toStdString());
        const auto labelled = of(r.label)->relations(QAccessible::Labelled);
        // Exactly one, so a label tied to a second field fails too, and front() has something to
        // return.
        ASSERT_EQ(labelled.size(), 1);
        EXPECT_EQ(labelled.front().first->object(), r.field);
    }
}

TEST_F(WindowAccessibility, TheWindowIsAFrameNamedByItsTitle) {
    QAccessibleInterface* a = of(window.get());
    EXPECT_EQ(a->role(), QAccessible::Window);
    EXPECT_EQ(a->text(QAccessible::Name), "Расчет параметров оповещения KELVO");
}

TEST_F(WindowAccessibility, TheHitTestFindsTheControlUnderThePointNeverTheWallpaper) {
    QAccessibleInterface* a = of(window.get());
    EXPECT_TRUE(of(c().BackImage2)->state().invisible);
    // The list's type is spelled out because pointers to different widget classes give the loop no
    // common type to deduce.
    for (QWidget* w : std::initializer_list<QWidget*>{
             c().But1, c().But2, c().But3, c().RingLength, c().MessageLength, c().AbonentsCount,
             c().ChannelsCount, c().NotifyLength, c().Label1, c().Label2, c().Label3, c().Label4,
             c().Label5, c().Label6, c().Label7, c().Label8, c().bExit}) {
        SCOPED_TRACE(w->objectName().toStdString());
        // childAt() takes screen coordinates, hence the mapping from the widget's own.
        const QPoint p = w->mapToGlobal(w->rect().center());
        // As a screen reader's bridge asks: the window first, then down to the deepest child.
        QAccessibleInterface* found = a->childAt(p.x(), p.y());
        // Stops at the last interface with no child at the point. A control that exposed an inner
        // part at its centre would end the walk there, and the comparison with the control itself
        // would fail.
        while (found && found->childAt(p.x(), p.y())) {
            found = found->childAt(p.x(), p.y());
        }
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->object(), w);
    }
    // Over the wallpaper alone there is nothing to find.
    const QPoint gap = c().BackImage2->mapToGlobal(QPoint(3, 3));
    EXPECT_EQ(a->childAt(gap.x(), gap.y()), nullptr);
}

TEST_F(WindowAccessibility, TheButtonsArePushButtonsWithTheirCaptionHintAndOnePressAction) {
    struct Row {
        TLMDSpeedButton* button;
        QString name;
        bool described;
    };
    // Names are compared exactly, so the doubled space in the first one counts.
    for (const Row& r :
         {Row{c().But1, "Рассчитать время  оповещения", true},
          Row{c().But2, "Рассчитать количество каналов", true},
          Row{c().But3, "Рассчитать количество абонентов", true}, Row{c().bExit, "Выход", false}}) {
        SCOPED_TRACE(r.button->objectName().toStdString());
        QAccessibleInterface* a = of(r.button);
        EXPECT_EQ(a->role(), QAccessible::PushButton);
        EXPECT_EQ(a->text(QAccessible::Name), r.name);
        EXPECT_EQ(a->text(QAccessible::Description), r.described ? r.button->hint() : QString());
        // If a hint were lost, the check above would still pass by comparing empty with empty;
        // this one fails then.
        EXPECT_EQ(!a->text(QAccessible::Description).isEmpty(), r.described);
        EXPECT_EQ(a->actionInterface()->actionNames(),
                  QStringList{QAccessibleActionInterface::pressAction()});
    }
}

TEST_F(WindowAccessibility, PressRunsTheCommandWhichAnnouncesTheAnswerAndKeepsTheFocus) {
    struct Row {
        TLMDSpeedButton* button;
        TRxSpinEdit* target;
        double answer;
        QString said;
    };
    // The answers agree with calls of 30 + 15 = 45 seconds. 100 calls over 4 channels take 1125 s,
    // or 18.75 min, expected as 19; 4500 s within 5 min need 15 channels; 4 channels in 300 s
    // manage 26.7 calls, expected as 27.
    for (const Row& r : {Row{c().But1, c().NotifyLength, 19, "Время оповещения: 19 мин."},
                         Row{c().But2, c().ChannelsCount, 15, "Количество каналов: 15"},
                         Row{c().But3, c().AbonentsCount, 27, "Количество абонентов: 27"}}) {
        SCOPED_TRACE(r.button->objectName().toStdString());
        // Each press overwrites one of these three, which is an input to the other commands: with
        // 19 minutes left from the first row, the second could not give 15.
        c().NotifyLength->setValue(5);
        c().ChannelsCount->setValue(4);
        c().AbonentsCount->setValue(100);
        // Drops the value changes the three resets may have caused, so that the lists below hold
        // the command's own.
        probe.clear();
        press(r.button);
        EXPECT_EQ(r.target->value(), r.answer);
        EXPECT_EQ(r.target->fontQColor(), kelvo::test::kRed);
        // The whole list is compared, so a value reported twice fails as well.
        EXPECT_EQ(probe.valueChanges(r.target), std::vector<QVariant>{r.answer});
        EXPECT_EQ(probe.announcements(), std::vector<QString>{r.said});
        EXPECT_EQ(QApplication::focusWidget(), c().MessageLength);
    }
    // The same answer again changes no text, yet is said again: the operator asked.
    probe.clear();
    // The last row left 27 in the field and its inputs at 5 and 4, so this press arrives at 27
    // again.
    press(c().But3);
    EXPECT_TRUE(probe.valueChanges(c().AbonentsCount).empty());
    EXPECT_EQ(probe.announcements(), std::vector<QString>{"Количество абонентов: 27"});
}

TEST_F(WindowAccessibility, ACommandThatFailsSaysNothing) {
    // A zero typed into the channels: the notification time would divide by it.
    c().ChannelsCount->setText("0");
    probe.clear();
    press(c().But1);
    // Still the value the window starts with: the failed command wrote no answer.
    EXPECT_EQ(c().NotifyLength->text(), "5");
    EXPECT_TRUE(probe.announcements().empty());
}

TEST_F(WindowAccessibility, PressOnTheExitButtonClosesTheWindow) {
    press(c().bExit);
    // The fixture still owns the window object, so it can be asked after closing.
    EXPECT_FALSE(window->isVisible());
}

}  // namespace
