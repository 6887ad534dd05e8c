#include "calc/notifycalculator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/memoryfield.h"
#include "tests/support/namedrow.h"

namespace kelvo {
namespace {

// The five fields with their ranges and values at start, each change clearing the highlight as
// the window wires them.
struct NotifyRun {
    MemoryField ring{1, 120, "30"};
    MemoryField message{1, 120, "15"};
    MemoryField abonents{1, 10000, "100"};
    MemoryField channels{1, 36, "4"};
    MemoryField notify{1, 3650, "5"};
    NotifyCalculator calc{{ring, message, abonents, channels, notify}};
    std::vector<std::string> log;

    NotifyRun() {
        for (MemoryField* f : {&ring, &message, &abonents, &channels, &notify}) {
            f->onChange = [this] {
                log.push_back("change");
                calc.clearHighlight();
            };
        }
    }
    std::vector<Rgb> colours() const {
        return {abonents.fontColor(), channels.fontColor(), notify.fontColor()};
    }
};

enum class Command { NotifyTime, Channels, Abonents };

bool run(NotifyRun& r, Command c) {
    switch (c) {
        case Command::NotifyTime:
            return r.calc.calculateNotifyLength();
        case Command::Channels:
            return r.calc.calculateChannelsCount();
        case Command::Abonents:
            return r.calc.calculateAbonentsCount();
    }
    return false;
}

struct CommandCase : kelvo::test::NamedRow {
    Command command;
    int ring, message, abonents, channels, notify;
    std::string expected;
};

class Commands : public testing::TestWithParam<CommandCase> {};

TEST_P(Commands, WriteTheRoundedClampedAnswerAndMarkItRed) {
    const CommandCase& c = GetParam();
    NotifyRun r;
    r.ring.setText(std::to_string(c.ring));
    r.message.setText(std::to_string(c.message));
    r.abonents.setText(std::to_string(c.abonents));
    r.channels.setText(std::to_string(c.channels));
    r.notify.setText(std::to_string(c.notify));
    ASSERT_TRUE(run(r, c.command));

    MemoryField* target = c.command == Command::NotifyTime ? &r.notify
                          : c.command == Command::Channels ? &r.channels
                                                           : &r.abonents;
    EXPECT_EQ(target->text(), c.expected);
    for (MemoryField* f : {&r.abonents, &r.channels, &r.notify}) {
        EXPECT_EQ(f->fontColor(), f == target ? clRed : clBlue);
    }
    EXPECT_EQ(r.ring.fontColor(), clBlue);
    EXPECT_EQ(r.message.fontColor(), clBlue);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Commands,
    testing::Values(
        CommandCase{"time_at_start", Command::NotifyTime, 30, 15, 100, 4, 5, "19"},
        CommandCase{"channels_at_start_exact", Command::Channels, 30, 15, 100, 4, 5, "15"},
        CommandCase{"abonents_at_start", Command::Abonents, 30, 15, 100, 4, 5, "27"},
        CommandCase{"time_tie_down_to_even", Command::NotifyTime, 30, 15, 100, 6, 5, "12"},
        CommandCase{"time_tie_up_to_even", Command::NotifyTime, 30, 15, 100, 2, 5, "38"},
        CommandCase{"time_clamped_high", Command::NotifyTime, 120, 120, 10000, 1, 5, "3650"},
        CommandCase{"channels_clamped_high", Command::Channels, 120, 120, 10000, 4, 1, "36"},
        CommandCase{"abonents_clamped_high", Command::Abonents, 1, 1, 100, 36, 3650, "10000"},
        CommandCase{"channels_rounded_to_zero_shows_one", Command::Channels, 1, 1, 1, 4, 3650, "1"},
        // Typed, unchecked numbers: the whole result goes to the clamp, so a negative answer is
        // the minimum, never the maximum.
        CommandCase{"negative_channels_give_minimum", Command::NotifyTime, 30, 15, 100, -4, 5, "1"},
        CommandCase{"negative_ring_gives_minimum", Command::Abonents, -30, 15, 100, 4, 5, "1"}),
    kelvo::test::rowName);

TEST(CommandGuard, DivisionByZeroChangesNothing) {
    struct Case : kelvo::test::NamedRow {
        Command command;
        MemoryField NotifyRun::*field;
        const char* text;
    };
    for (const Case& c : {Case{"zero channels", Command::NotifyTime, &NotifyRun::channels, "0"},
                          Case{"zero minutes", Command::Channels, &NotifyRun::notify, "0"}}) {
        SCOPED_TRACE(c.name);
        NotifyRun r;
        (r.*c.field).setText(c.text);
        r.notify.setFontColor(clRed);  // a highlight left by an earlier command stays
        r.log.clear();
        EXPECT_FALSE(run(r, c.command));
        EXPECT_TRUE(r.log.empty());
        EXPECT_EQ(r.notify.text(), c.field == &NotifyRun::notify ? "0" : "5");
        EXPECT_EQ(r.channels.text(), c.field == &NotifyRun::channels ? "0" : "4");
        EXPECT_EQ(r.colours(), (std::vector<Rgb>{clBlue, clBlue, clRed}));
    }
}

TEST(CommandGuard, RingAndMessageCancellingOutChangesNothing) {
    NotifyRun r;
    r.ring.setText("-15");
    r.log.clear();
    EXPECT_FALSE(r.calc.calculateAbonentsCount());
    EXPECT_EQ(r.abonents.text(), "100");
    EXPECT_TRUE(r.log.empty());
    EXPECT_EQ(r.colours(), (std::vector<Rgb>{clBlue, clBlue, clBlue}));
}

TEST(CommandReads, AnEmptiedFieldReadsAsOne) {
    NotifyRun r;
    r.channels.setText("");
    ASSERT_TRUE(r.calc.calculateNotifyLength());
    EXPECT_EQ(r.notify.text(), "75");
}

TEST(Highlight, TheChangeHandlerRunsInsideTheWriteBeforeTheColours) {
    NotifyRun r;
    std::vector<Rgb> seenInsideWrite;
    r.notify.onChange = [&] {
        r.calc.clearHighlight();
        seenInsideWrite = r.colours();
        // Paints a field the command must paint blue afterwards: red survives only if the
        // command set its colours before the write.
        r.abonents.setFontColor(clRed);
    };
    r.channels.setFontColor(clRed);
    ASSERT_TRUE(r.calc.calculateNotifyLength());
    EXPECT_EQ(r.notify.text(), "19");
    EXPECT_EQ(seenInsideWrite, (std::vector<Rgb>{clBlue, clBlue, clBlue}));
    EXPECT_EQ(r.colours(), (std::vector<Rgb>{clBlue, clBlue, clRed}));
}

TEST(Highlight, PressingTwiceKeepsTheTargetRedWithoutASecondChange) {
    NotifyRun r;
    ASSERT_TRUE(r.calc.calculateNotifyLength());
    r.log.clear();
    ASSERT_TRUE(r.calc.calculateNotifyLength());
    EXPECT_TRUE(r.log.empty());
    EXPECT_EQ(r.notify.text(), "19");
    EXPECT_EQ(r.colours(), (std::vector<Rgb>{clBlue, clBlue, clRed}));
}

TEST(Highlight, AnyChangeOfTextClearsIt) {
    for (MemoryField NotifyRun::*field :
         {&NotifyRun::ring, &NotifyRun::message, &NotifyRun::abonents}) {
        NotifyRun r;
        ASSERT_TRUE(r.calc.calculateChannelsCount());
        ASSERT_EQ(r.channels.fontColor(), clRed);
        (r.*field).setText((r.*field).text() + "1");
        EXPECT_EQ(r.colours(), (std::vector<Rgb>{clBlue, clBlue, clBlue}));
    }
}

TEST(Highlight, TheNextCommandMovesIt) {
    NotifyRun r;
    ASSERT_TRUE(r.calc.calculateNotifyLength());
    ASSERT_TRUE(r.calc.calculateAbonentsCount());
    EXPECT_EQ(r.colours(), (std::vector<Rgb>{clRed, clBlue, clBlue}));
}

struct RoundCase : kelvo::test::NamedRow {
    long double q;
    std::optional<std::int64_t> expected;
};

class RoundResult : public testing::TestWithParam<RoundCase> {};

TEST_P(RoundResult, TiesToEvenAndRefusesWhatDoesNotFit) {
    EXPECT_EQ(NotifyCalculator::roundResult(GetParam().q), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Values, RoundResult,
    testing::Values(RoundCase{"tie_down", 12.5L, 12}, RoundCase{"tie_up", 37.5L, 38},
                    RoundCase{"negative_tie", -2.5L, -2}, RoundCase{"negative", -3.7L, -4},
                    RoundCase{"below_half", 0.49L, 0},
                    RoundCase{"largest_fitting", 9223372036854775807.0L, INT64_MAX},
                    RoundCase{"two_to_63", 9223372036854775808.0L, std::nullopt},
                    RoundCase{"infinity", __builtin_huge_vall(), std::nullopt},
                    RoundCase{"not_a_number", __builtin_nanl(""), std::nullopt}),
    kelvo::test::rowName);

}  // namespace
}  // namespace kelvo
