/*
 * Sends the same random events to the real window and to a model of it, and stops at the first
 * event after which the two disagree. For each event the model moves its expectation on, run()
 * applies the event and checks that the window still paints and answers, and the model then
 * compares a snapshot with what it expects. The seed and the number of events come from the
 * environment when set there, so a failure can be replayed from its message.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <iostream>

#include "tests/program/eventgenerator.h"
#include "tests/program/programwindow.h"
#include "tests/program/windowmodel.h"

namespace kelvo::test {
namespace {

void apply(ProgramWindow& w, const Event& e) {
    // Without a focused widget the key goes to the form itself, and the model expects no field to
    // change.
    QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : &w.form();
    TRxSpinEdit* field = w.field(e.field);
    switch (e.kind) {
        case Event::Key:
            if (e.mods & Qt::ControlModifier) {
                QTest::keyClick(focus, e.key, e.mods);
            } else {
                // The text is passed apart from the key, so the field receives exactly e.text and
                // not a character derived from the key code.
                QTest::sendKeyEvent(QTest::Click, focus, e.key, e.text, e.mods);
            }
            break;
        case Event::Paste:
            w.paste(e.text);
            break;
        case Event::StepClick:
        // A click shares the path of a hold, so that the gate decides how many repeats count even
        // when the machine is slow.
        case Event::StepHold:
            if (!w.holdStep(e.field, e.at, e.repeats)) {
                throw std::runtime_error("the step button stopped repeating");
            }
            break;
        case Event::FocusClick:
            QTest::mouseClick(field, Qt::LeftButton, {}, e.at);
            break;
        case Event::Calc:
            w.clickButton(e.command);
            break;
        case Event::Resize:
            w.form().resize(e.size);
            break;
        case Event::kKinds:
            break;
    }
}

// The event was handled and the window takes the next one.
std::string run(ProgramWindow& w, const Event& e) {
    try {
        apply(w, e);
        // Every control paints what the event left.
        QImage image(w.form().size(), QImage::Format_ARGB32_Premultiplied);
        // Rendering runs the paint code now, inside the try block, instead of whenever the next
        // paint event comes.
        w.form().render(&image);
    } catch (const std::exception& ex) {
        return std::string("threw ") + ex.what();
    } catch (...) {
        return "threw";
    }
    bool answered = false;
    // A zero timer fires on a pass through the event loop, so its firing shows that the loop still
    // turns after the event.
    QTimer::singleShot(0, &w.form(), [&answered] { answered = true; });
    return QTest::qWaitFor([&answered] { return answered; }, 2000) ? "" : "stopped answering";
}

std::uint64_t seedFromEnvironment() {
    if (const char* s = std::getenv("KELVO_RANDOM_SEED"); s && *s) {
        // A text that is no number reads as 0, which is a valid seed.
        return std::strtoull(s, nullptr, 10);
    }
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

int eventsFromEnvironment() {
    const char* s = std::getenv("KELVO_RANDOM_EVENTS");
    return s && *s ? std::atoi(s) : 20000;
}

TEST(RandomWindow, EveryEventLeavesTheWindowAsTheRulesSay) {
    const std::uint64_t seed = seedFromEnvironment();
    const int count = eventsFromEnvironment();
    ProgramWindow w;
    for (int f = 0; f < kFieldCount; ++f) {
        // Holds wait for real firings of the repeat timer, so its timing decides how long a run
        // takes.
        w.field(f)->setRepeatTiming(4, 2);
    }
    // The model copies its starting state from the window, so the window has to be complete by
    // now.
    WindowModel model(w);
    EventGenerator events(seed);
    std::array<int, Event::kKinds> kinds{};
    for (int i = 0; i < count; ++i) {
        const Event e = events.next(w);
        ++kinds[e.kind];
        model.expect(e);
        std::string problem = run(w, e);
        if (problem.empty()) {
            problem = model.differences(w.snapshot());
        }
        // One disagreement would carry over into later comparisons, so the first ends the test.
        // The index counts from 0: a failure at event 41 needs 42 events to replay.
        ASSERT_TRUE(problem.empty())
            << "seed " << seed << ", event " << i << " (" << e.describe(w) << "): " << problem
            << "\nreplay with KELVO_RANDOM_SEED=" << seed << " KELVO_RANDOM_EVENTS=" << i + 1;
    }
    // The fixed indices rely on the order of the kinds in Event; a change there must be followed
    // here.
    std::cout << "[          ] " << count << " random events from seed " << seed << ": " << kinds[0]
              << " keys, " << kinds[1] << " pastes, " << kinds[2] << " step clicks, " << kinds[3]
              << " holds, " << kinds[4] << " focus clicks, " << kinds[5] << " commands ("
              << model.abandoned() << " abandoned), " << kinds[6] << " resizes, " << w.beeps()
              << " beeps\n";
}

}  // namespace
}  // namespace kelvo::test
