#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <vector>

#include <qpa/qwindowsysteminterface.h>
#include <QScreen>
#include "app/main.h"

#include "platform/beep.h"
#include "platform/frameextents.h"
#include "platform/hint.h"
#include "platform/sizeconstraints.h"
#include "platform/standinfonts.h"
#include "tests/support/qtvalues.h"
#include "ui_main.h"

namespace {

using kelvo::test::kBlue;
using kelvo::test::kRed;

// The window as the program builds it, unscaled (the design's 120 pixels per inch), shown.
struct WindowTest : testing::Test {
    std::unique_ptr<TForm1> window;

    void SetUp() override {
        kelvo::StandInFonts::install();
        kelvo::StandInFonts::setApplicationFont(120);  // as the program starts
        window = std::make_unique<TForm1>(120);
        window->show();
        // The first activation locks the size and focuses the first field.
        QApplication::setActiveWindow(window.get());
        QCoreApplication::processEvents();
    }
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
        const QFontInfo shown(r.control->font());
        EXPECT_EQ(shown.family(), QString(KELVO_TEST_CAPTION_FACE));
        EXPECT_EQ(shown.pixelSize(), r.pixelSize);
        EXPECT_EQ(shown.bold(), r.bold);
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
        field->render(&image, {}, {}, QWidget::RenderFlags());
        int untouched = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                untouched += image.pixelColor(x, y) == QColor(Qt::magenta);
            }
        }
        EXPECT_EQ(untouched, 0) << field->objectName().toStdString();
    }
}

TEST_F(WindowTest, TabCyclesTheFieldsInTheirOwnOrder) {
    c().MessageLength->setFocus();
    std::vector<QString> visited;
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
        TLMDSpeedButton* Ui::TForm1::*button;
        TRxSpinEdit* Ui::TForm1::*target;
        const char* expected;
    };
    for (const Row& r : {Row{&Ui::TForm1::But1, &Ui::TForm1::NotifyLength, "19"},
                         Row{&Ui::TForm1::But2, &Ui::TForm1::ChannelsCount, "15"},
                         Row{&Ui::TForm1::But3, &Ui::TForm1::AbonentsCount, "27"}}) {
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
    kelvo::Beep::setHook(old);
    EXPECT_EQ(c().MessageLength->text(), QString("15"));
    EXPECT_EQ(beeps, 1);
}

TEST_F(WindowTest, AnEmptiedChannelsFieldReadsAsOne) {
    type(c().ChannelsCount, "");
    click(c().But1);
    EXPECT_EQ(c().ChannelsCount->text(), QString(""));
    EXPECT_EQ(c().NotifyLength->text(), QString("75"));
}

TEST_F(WindowTest, ATypedZeroChannelsThenTheTimeButtonChangesNothing) {
    click(c().But2);  // ChannelsCount red
    type(c().ChannelsCount, "0");
    c().ChannelsCount->setFontColor(kRed);  // a red left over must stay red too
    click(c().But1);
    EXPECT_EQ(c().ChannelsCount->text(), QString("0"));
    EXPECT_EQ(c().NotifyLength->text(), QString("5"));
    EXPECT_EQ(colour(c().ChannelsCount), kRed);
    EXPECT_EQ(colour(c().NotifyLength), kBlue);
}

TEST_F(WindowTest, LeavingAFieldClampsATypedNumber) {
    type(c().ChannelsCount, "99");
    QTest::keyClick(c().ChannelsCount, Qt::Key_Tab);
    EXPECT_EQ(c().ChannelsCount->text(), QString("36"));
}

TEST_F(WindowTest, TheSizeLockFitsTheButtonsExactly) {
    // The outer width makes no allowance for the frame; the height does.
    const int frameWidth = window->frameGeometry().width() - window->width();
    EXPECT_EQ(window->frameGeometry().width(), c().But2->x() + c().But2->width() + 10);
    EXPECT_EQ(window->frameGeometry().width(), 348);
    EXPECT_EQ(window->width(), 348 - frameWidth);
    EXPECT_EQ(window->height(), 248 + 32 + 47 + 10);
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
    EXPECT_EQ(window->Constraints().maxWidth(), locked.maxWidth());
    EXPECT_EQ(window->Constraints().minWidth(), locked.minWidth());
    EXPECT_EQ(window->Constraints().maxHeight(), locked.maxHeight());
    EXPECT_EQ(window->Constraints().minHeight(), locked.minHeight());
    EXPECT_EQ(window->geometry(), before);
}

TEST_F(WindowTest, TheExitButtonEndsTheEventLoop) {
    type(c().ChannelsCount, "0");  // whatever the fields hold
    bool clicked = false;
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
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(window->isVisible());
}

}  // namespace

namespace {

// Records the window's size, and the time on a clock started with it, whenever any part of the
// window is painted.
struct PaintSizes : QObject {
    explicit PaintSizes(QWidget* window) : window(window) {
        qApp->installEventFilter(this);
        clock.start();
    }
    QWidget* window;
    QElapsedTimer clock;
    std::vector<QSize> sizes;
    std::vector<qint64> times;
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == window) {
            sizes.push_back(window->size());
            times.push_back(clock.elapsed());
        }
        return false;
    }
    bool waitForOne() {
        return QTest::qWaitFor([&] { return !sizes.empty(); }, 3000);
    }
};

// Stands for a window manager that never activates the window.
struct NoActivation : QObject {
    bool eventFilter(QObject*, QEvent* e) override { return e->type() == QEvent::WindowActivate; }
};

TEST(FirstPaint, WaitsForTheFirstActivationAndShowsTheLockedSizeOnly) {
    kelvo::StandInFonts::install();
    TForm1 window(120);
    NoActivation notYet;
    window.installEventFilter(&notYet);
    PaintSizes paints(&window);
    window.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(paints.sizes.empty()) << "painted before the first activation";
    window.removeEventFilter(&notYet);
    QApplication::setActiveWindow(nullptr);
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(paints.waitForOne());
    ASSERT_EQ(window.height(), 337);  // locked
    for (const QSize& s : paints.sizes) {
        EXPECT_EQ(s, window.size());
    }
}

TEST(FirstPaint, WithoutAnActivationTheWindowIsPaintedAfterAWhile) {
    kelvo::StandInFonts::install();
    TForm1 window(120);
    NoActivation never;
    window.installEventFilter(&never);
    PaintSizes paints(&window);
    window.show();
    ASSERT_TRUE(paints.waitForOne());
    EXPECT_EQ(paints.sizes.front(), QSize(346, 333));  // the design's size: not locked
    constexpr qint64 kSlackMs = 300;  // how late a timer may fire on a busy machine
    EXPECT_GE(paints.times.front(), TForm::kFirstPaintWaitMs);
    EXPECT_LE(paints.times.front(), TForm::kFirstPaintWaitMs + kSlackMs);
}

// Stands for a window manager that states the frame when the test says, as kwin and fluxbox do
// after mapping, or never (weston's X11 manager publishes none).
struct ManagerFrame : kelvo::FrameExtents {
    explicit ManagerFrame(QWidget* window) : FrameExtents(window) { latest = this; }
    ~ManagerFrame() override { latest = nullptr; }
    QMargins margins() const override { return frame; }
    bool known() const override { return isKnown; }
    void publish(const QMargins& f) {
        frame = f;
        isKnown = true;
        emit changed();
    }
    QMargins frame;
    bool isKnown = false;
    static inline ManagerFrame* latest = nullptr;
};

struct LateFrame : testing::Test {
    void SetUp() override {
        kelvo::StandInFonts::install();
        TForm::setFrameFollower([](QWidget* w) { return new ManagerFrame(w); });
    }
    void TearDown() override { TForm::setFrameFollower({}); }
    // Where the rule puts the client of a window of the design's 346 x 333 in this frame.
    static QPoint centredClient(const QMargins& f) {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const QSize outer(346 + f.left() + f.right(), 333 + f.top() + f.bottom());
        return {(screen.width() - outer.width()) / 2 + f.left(),
                (screen.height() - outer.height()) / 2 + f.top()};
    }
};

TEST_F(LateFrame, TheLockWaitsForTheFrameAndThePaintForBoth) {
    TForm1 window(120);
    PaintSizes paints(&window);
    window.show();
    ASSERT_NE(ManagerFrame::latest, nullptr);
    QApplication::setActiveWindow(&window);
    // Activated, well past the first paint's own wait, and still no frame: neither lock nor paint.
    QTest::qWait(TForm::kFirstPaintWaitMs + 200);
    EXPECT_TRUE(paints.sizes.empty()) << "painted before the frame was known";
    EXPECT_EQ(window.Constraints().maxWidth(), 0) << "locked before the frame was known";
    EXPECT_EQ(QApplication::focusWidget(), window.controls().MessageLength);
    EXPECT_EQ(window.controls().MessageLength->selectedText(), QString("15"));
    const QMargins frame(1, 20, 1, 1);  // left, top, right, bottom
    ManagerFrame::latest->publish(frame);
    ASSERT_TRUE(paints.waitForOne());
    // Centred by the frame as stated, then locked by it: 348 outer, the height by the frame.
    EXPECT_EQ(window.geometry().topLeft(), centredClient(frame));
    EXPECT_EQ(window.width(), 348 - 2);
    EXPECT_EQ(window.height(), 248 + 32 + 47 + 10);
    EXPECT_EQ(window.Constraints().maxHeight(), 21 + 337);
    for (const QSize& s : paints.sizes) {
        EXPECT_EQ(s, window.size());
    }
}

TEST_F(LateFrame, WithNoFramePublishedNoControlIsCutOff) {
    TForm1 window(120);
    window.show();
    ManagerFrame::latest->publish({});
    QApplication::setActiveWindow(&window);
    QCoreApplication::processEvents();
    const Ui::TForm1& c = window.controls();
    EXPECT_EQ(window.width(), c.But2->x() + c.But2->width() + 10);
    EXPECT_EQ(window.geometry().topLeft(), centredClient({}));
}

TEST_F(LateFrame, ASizeTheManagerForcesIsTakenBackUnpainted) {
    TForm1 window(120);
    window.show();
    ManagerFrame::latest->publish({1, 20, 1, 1});
    QApplication::setActiveWindow(&window);
    PaintSizes paints(&window);
    ASSERT_TRUE(paints.waitForOne());
    const QRect locked = window.geometry();
    // As fluxbox maximises a fixed window: the whole screen, minimum and maximum ignored.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    paints.sizes.clear();
    QWindowSystemInterface::handleGeometryChange<QWindowSystemInterface::SynchronousDelivery>(
        window.windowHandle(), screen.adjusted(1, 20, -1, -1));
    QTest::qWait(TForm::kRestoreWaitMs * 2);
    EXPECT_EQ(window.geometry(), locked);
    for (const QSize& s : paints.sizes) {
        EXPECT_EQ(s, locked.size()) << "painted stretched";
    }
}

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
    EXPECT_EQ(window.frameGeometry().width(), 7 + 268 + 10);
    EXPECT_EQ(window.height(), 202 + 26 + 39 + 10);
    EXPECT_EQ(c.MessageLength->font().pixelSize(), 12);  // 15 × 13/16 = 12.2
    EXPECT_EQ(c.bExit->size(), QSize(32, 33));           // the glyph itself is never scaled
}

}  // namespace
