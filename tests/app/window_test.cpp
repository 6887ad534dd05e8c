/*
 * Drives the whole window at its design size through simulated keys and clicks, and checks
 * starting values, fonts, focus, calculation results, highlight colours and the size lock. The
 * fixture makes a shown, activated window for each test; the helpers reach its controls, type into
 * fields and click at a widget's centre. A calculation button reads the fields and writes its
 * answer in red into one of them, and later typing turns it blue again. The expected answers
 * follow from the numbers the form definition gives, so changing those changes the tests too.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <vector>

#include "app/main.h"
#include "tests/support/formfields.h"
#include "tests/support/outerframe.h"
#include "tests/support/pictures.h"
#include "tests/support/qtvalues.h"
#include "tests/support/shownwindow.h"
#include "toolkit/form/sizeconstraints.h"
#include "toolkit/widgets/beep.h"
#include "toolkit/widgets/hint.h"
#include "ui_main.h"

namespace {

using kelvo::test::kBlue;
using kelvo::test::kRed;

// The window as the program builds it, unscaled (the design's 120 pixels per inch), shown.
struct WindowTest : testing::Test {
    std::unique_ptr<TForm1> window;

    // The first activation locks the size and focuses the first field.
    void SetUp() override { window = kelvo::test::shownWindow(120); }
    // Looks through window at each call, so once a test replaces the window it gives the new one's
    // controls; a control pointer taken earlier dangles then.
    const Ui::TForm1& c() const { return window->controls(); }
    std::vector<TRxSpinEdit*> fieldsTopToBottom() const {
        std::vector<TRxSpinEdit*> f{c().MessageLength, c().ChannelsCount, c().NotifyLength,
                                    c().AbonentsCount, c().RingLength};
        std::sort(f.begin(), f.end(), [](auto* a, auto* b) { return a->y() < b->y(); });
        return f;
    }
    static QColor colour(const TRxSpinEdit* f) { return f->fontQColor(); }
    void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }
    void type(TRxSpinEdit* field, const QString& text) {
        field->setFocus();
        field->selectAll();
        // keyClicks with an empty text sends no key and would leave the old number, so emptying
        // takes a Backspace on the selection.
        if (text.isEmpty()) {
            QTest::keyClick(field, Qt::Key_Backspace);
        } else {
            QTest::keyClicks(field, text);
        }
    }
};

TEST_F(WindowTest, StartsWithTheValuesAtStartAllBlueAndMessageLengthFocusedAndSelected) {
    std::vector<QString> texts;
    for (TRxSpinEdit* f : fieldsTopToBottom()) {
        texts.push_back(f->text());
        EXPECT_EQ(colour(f), kBlue) << f->objectName().toStdString();
    }
    // From the top: RingLength, MessageLength, AbonentsCount, ChannelsCount, NotifyLength.
    EXPECT_EQ(texts, (std::vector<QString>{"30", "15", "100", "4", "5"}));
    EXPECT_EQ(QApplication::focusWidget(), c().MessageLength);
    EXPECT_EQ(c().MessageLength->selectedText(), QString("15"));
}

TEST_F(WindowTest, TheFormDefinitionHoldsEveryFieldsRangeAndValueAtStart) {
    struct Row {
        TRxSpinEdit* field;
        long double max;
        const char* start;
    };
    for (const Row& r : {Row{c().RingLength, 120, "30"}, Row{c().MessageLength, 120, "15"},
                         Row{c().AbonentsCount, 10000, "100"}, Row{c().ChannelsCount, 36, "4"},
                         Row{c().NotifyLength, 3650, "5"}}) {
        SCOPED_TRACE(r.field->objectName().toStdString());
        EXPECT_EQ(r.field->minValue(), 1);
        EXPECT_EQ(r.field->maxValue(), r.max);
        EXPECT_EQ(r.field->text(), QString(r.start));
    }
}

// What the calculation benchmark and the fuzz target take from the form instead of a window.
TEST_F(WindowTest, TheFormFieldsMadeFromTheFormDefinitionAreTheWindowsFields) {
    for (const kelvo::Field f : {kelvo::Field::Ring, kelvo::Field::Message, kelvo::Field::Abonents,
                                 kelvo::Field::Channels, kelvo::Field::Notify}) {
        const kelvo::test::FormField& made = kelvo::test::formField(f);
        const TRxSpinEdit* field = window->field(f);
        SCOPED_TRACE(field->objectName().toStdString());
        EXPECT_EQ(QString(made.name), field->objectName());
        EXPECT_EQ(made.minValue, field->minValue());
        EXPECT_EQ(made.maxValue, field->maxValue());
        EXPECT_EQ(QString(made.start), field->text());
    }
}

TEST_F(WindowTest, EachControlShowsTheFontOfItsStyle) {
    // Only the fields take text from outside (a paste), so only they draw missing characters
    // from other faces.
    struct Row {
        QWidget* control;
        int pixelSize;
        bool bold;
        bool mergesFaces;
    };
    for (const Row& r :
         {Row{c().Label5, 13, true, false}, Row{c().Label8, 13, false, false},
          Row{c().Label3, 13, false, false}, Row{c().But1, 13, true, false},
          Row{c().RingLength, 15, true, true}, Row{c().ChannelsCount, 17, true, true}}) {
        SCOPED_TRACE(r.control->objectName().toStdString());
        // QFontInfo tells the face and size really found for the font, where QFont would only
        // repeat what was asked for.
        const QFontInfo shown(r.control->font());
        EXPECT_EQ(shown.family(), QString(KELVO_TEST_CAPTION_FACE));
        EXPECT_EQ(shown.pixelSize(), r.pixelSize);
        EXPECT_EQ(shown.bold(), r.bold);
        // The flag forbids borrowing glyphs from other faces, so merging is the flag's absence.
        EXPECT_EQ(!(r.control->font().styleStrategy() & QFont::NoFontMerging), r.mergesFaces);
    }
}

TEST_F(WindowTest, TheWindowsOwnFontNamesTheStandInFace) {
    // Controls are made in it before they get their own: an absent face there would have every
    // installed face sorted by likeness at start-up. Where the design's face is installed
    // (Windows), it is that one.
    EXPECT_EQ(window->font().family().toLower(), QString(KELVO_TEST_WINDOW_FACE).toLower());
    EXPECT_TRUE(QFontDatabase::hasFamily(window->font().family()));
}

TEST_F(WindowTest, HintsAreShownInTheRegularFace) {
    kelvo::Hint& hint = c().But2->hintControl();
    // With a delay of 1 the hint is due long before the 50 milliseconds waited below are over.
    hint.setDelays(1, 2500);
    hint.rest(c().But2->mapToGlobal(c().But2->rect().center()));
    QTest::qWait(50);
    ASSERT_TRUE(hint.isShown());
    const QFontInfo shown(hint.window()->font());
    EXPECT_FALSE(shown.bold());
    EXPECT_EQ(shown.pixelSize(), 13);
    hint.cancel();
}

TEST_F(WindowTest, FieldsPaintEveryPixelOfTheirBox) {
    // They are marked opaque, so the wallpaper beneath is not repainted when they change.
    for (TRxSpinEdit* field : fieldsTopToBottom()) {
        ASSERT_TRUE(field->testAttribute(Qt::WA_OpaquePaintEvent));
        QImage image(field->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::magenta);
        // Empty flags leave out the background and the children that render would otherwise draw,
        // so a magenta pixel left over is one the field's own paint missed.
        field->render(&image, {}, {}, QWidget::RenderFlags());
        EXPECT_EQ(kelvo::test::countPixels(image, Qt::magenta), 0)
            << field->objectName().toStdString();
    }
}

TEST_F(WindowTest, TabCyclesTheFieldsInTheirOwnOrder) {
    c().MessageLength->setFocus();
    std::vector<QString> visited;
    // Five fields, so the fifth Tab must come back to where it began. Each key goes to whichever
    // widget holds the focus by then.
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.push_back(QApplication::focusWidget()->objectName());
    }
    EXPECT_EQ(visited, (std::vector<QString>{"ChannelsCount", "NotifyLength", "AbonentsCount",
                                             "RingLength", "MessageLength"}));
}

TEST_F(WindowTest, ButtonsAndPanelNeverTakeTheFocus) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{c().But1, c().But2, c().But3, c().bExit, c().Panel1}) {
        EXPECT_EQ(w->focusPolicy(), Qt::NoFocus) << w->objectName().toStdString();
    }
    c().ChannelsCount->setFocus();
    click(c().But1);
    EXPECT_EQ(QApplication::focusWidget(), c().ChannelsCount);
}

TEST_F(WindowTest, EachButtonWritesItsAnswerInRed) {
    struct Row {
        // Pointers to members, not to controls: the loop makes a new window for each row, and
        // control pointers taken before it would point into the destroyed one.
        TLMDSpeedButton* Ui::TForm1::*button;
        TRxSpinEdit* Ui::TForm1::*target;
        const char* expected;
    };
    // The numbers agree with 100 × (30 + 15) / 60 = 75 for one channel: over 4 channels 18.75,
    // shown as 19; within 5, 75 / 5 = 15 channels; and 4 × 5 × 60 / 45 = 26.7, shown as 27.
    for (const Row& r : {Row{&Ui::TForm1::But1, &Ui::TForm1::NotifyLength, "19"},
                         Row{&Ui::TForm1::But2, &Ui::TForm1::ChannelsCount, "15"},
                         Row{&Ui::TForm1::But3, &Ui::TForm1::AbonentsCount, "27"}}) {
        // A fresh window puts back the starting numbers and colours, so no row sees the answer of
        // the row before.
        window = std::make_unique<TForm1>(120);
        window->show();
        TRxSpinEdit* target = c().*r.target;
        SCOPED_TRACE(target->objectName().toStdString());
        click(c().*r.button);
        EXPECT_EQ(target->text(), QString(r.expected));
        for (TRxSpinEdit* f : {c().AbonentsCount, c().ChannelsCount, c().NotifyLength}) {
            EXPECT_EQ(colour(f), f == target ? kRed : kBlue) << f->objectName().toStdString();
        }
    }
}

TEST_F(WindowTest, TypingInAnyFieldClearsTheHighlight) {
    click(c().But1);
    ASSERT_EQ(colour(c().NotifyLength), kRed);
    c().RingLength->setFocus();
    // Drops any selection and goes to the end, so the 1 is added to 30; over a selected 30 it
    // would leave just 1. The resulting 301 is over the limit of 120, which typing does not
    // enforce.
    c().RingLength->end(false);
    QTest::keyClick(c().RingLength, Qt::Key_1);
    EXPECT_EQ(c().RingLength->text(), QString("301"));
    EXPECT_EQ(colour(c().NotifyLength), kBlue);
}

TEST_F(WindowTest, ALetterIsRefusedWithABeep) {
    int beeps = 0;
    const auto old = kelvo::Beep::setHook([&] { ++beeps; });
    c().MessageLength->setFocus();
    c().MessageLength->end(false);
    QTest::keyClick(c().MessageLength, Qt::Key_A);
    // The hook refers to the local counter, so the old one goes back before that counter is gone.
    kelvo::Beep::setHook(old);
    EXPECT_EQ(c().MessageLength->text(), QString("15"));
    EXPECT_EQ(beeps, 1);
}

TEST_F(WindowTest, AnEmptiedChannelsFieldReadsAsOne) {
    type(c().ChannelsCount, "");
    click(c().But1);
    EXPECT_EQ(c().ChannelsCount->text(), QString(""));
    // 4500 / 60 over one channel. The field itself stays empty, since the click does not move the
    // focus and so nothing rewrites it.
    EXPECT_EQ(c().NotifyLength->text(), QString("75"));
}

TEST_F(WindowTest, ATypedZeroChannelsThenTheTimeButtonChangesNothing) {
    click(c().But2);  // ChannelsCount red
    type(c().ChannelsCount, "0");
    // Typing the 0 has just cleared the highlight, so the red is put back by hand.
    c().ChannelsCount->setFontColor(kRed);  // a red left over must stay red too
    click(c().But1);
    // Still 0, below the minimum of 1: the button takes no focus, so the field is not left and not
    // clamped.
    EXPECT_EQ(c().ChannelsCount->text(), QString("0"));
    EXPECT_EQ(c().NotifyLength->text(), QString("5"));
    EXPECT_EQ(colour(c().ChannelsCount), kRed);
    EXPECT_EQ(colour(c().NotifyLength), kBlue);
}

TEST_F(WindowTest, LeavingAFieldClampsATypedNumber) {
    // 99 is over the maximum of 36 but stands while typed; the Tab moves the focus away, and that
    // is what corrects it.
    type(c().ChannelsCount, "99");
    QTest::keyClick(c().ChannelsCount, Qt::Key_Tab);
    EXPECT_EQ(c().ChannelsCount->text(), QString("36"));
}

TEST_F(WindowTest, TheSizeLockFitsTheButtonsExactly) {
    // The outer width makes no allowance for the frame; the height does.
    const int outer = kelvo::test::outerFrame(*window).width();
    // Differs between window systems, so it is measured and taken off rather than written as a
    // number.
    const int frameWidth = outer - window->width();
    EXPECT_EQ(outer, c().But2->x() + c().But2->width() + 10);
    EXPECT_EQ(outer, 348);
    EXPECT_EQ(window->width(), 348 - frameWidth);
    EXPECT_EQ(window->height(), 248 + 32 + 47 + 10);
    // The panel takes the lowest 47 of the 337 pixels, from 337 - 47 = 290 on, and the wallpaper
    // has the rest.
    EXPECT_EQ(c().Panel1->geometry(), QRect(0, 290, window->width(), 47));
    EXPECT_EQ(c().BackImage2->geometry(), QRect(0, 0, window->width(), 290));
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
}

TEST_F(WindowTest, TheExitButtonKeepsTenPixelsFromThePanelsRightEnd) {
    EXPECT_EQ(c().bExit->x(), c().Panel1->width() - 50);
    EXPECT_EQ(c().bExit->y(), 4);
}

TEST_F(WindowTest, ASecondActivationChangesNothing) {
    const QRect before = window->geometry();
    const TSizeConstraints locked = window->Constraints();
    window->resize(500, 500);  // a fixed frame refuses
    // Move what the lock measures, so that locking again would give another size.
    c().But2->move(c().But2->x() + 30, c().But2->y());
    c().But3->move(c().But3->x(), c().But3->y() + 20);
    c().Panel1->resize(c().Panel1->width(), c().Panel1->height() + 13);
    QCoreApplication::processEvents();
    ASSERT_EQ(c().Panel1->height(), 47 + 13);
    // Away and back, as from another program, then the handler once more by hand.
    QApplication::setActiveWindow(nullptr);
    QCoreApplication::processEvents();
    QApplication::setActiveWindow(window.get());
    QCoreApplication::processEvents();
    window->FormActivate();
    QCoreApplication::processEvents();
    // Locking again would ask for 30 more in width, from But2, and 33 more in height: 20 from But3
    // and 13 from the panel.
    EXPECT_EQ(window->Constraints().maxWidth(), locked.maxWidth());
    EXPECT_EQ(window->Constraints().minWidth(), locked.minWidth());
    EXPECT_EQ(window->Constraints().maxHeight(), locked.maxHeight());
    EXPECT_EQ(window->Constraints().minHeight(), locked.minHeight());
    EXPECT_EQ(window->geometry(), before);
}

TEST_F(WindowTest, TheExitButtonEndsTheEventLoop) {
    type(c().ChannelsCount, "0");  // whatever the fields hold
    bool clicked = false;
    // A timer of 0 fires once exec runs, so the click comes while the loop is there to be ended.
    QTimer::singleShot(0, [&] {
        clicked = true;
        click(c().bExit);
    });
    // Should the click not end the loop, this ends it and the test fails.
    QTimer guard;
    guard.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(&guard, &QTimer::timeout, [&] {
        timedOut = true;
        QCoreApplication::exit(1);
    });
    guard.start(5000);
    const int code = QApplication::exec();
    EXPECT_TRUE(clicked);
    EXPECT_FALSE(timedOut);
    // The guard leaves with 1, so 0 means the button ended the loop.
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(window->isVisible());
}

}  // namespace
