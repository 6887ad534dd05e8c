/*
 * Checks that NotifyCalculator works out one field from the other four, writes it and marks it
 * red. NotifyRun holds five fields, a calculator over them and a log of changes; a test sets
 * texts, runs calculate() and then looks at texts, colours and log. The rows fit one relation,
 * abonents * (ring + message) = notify * 60 * channels, solved for the field that targetOf()
 * names. The colours must be set after the write, since the write runs onChange and that clears
 * the highlight.
 */
#include "calc/notifycalculator.h"

#include <gtest/gtest.h>

#include <array>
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

    // The handlers are attached once the starting texts are in place, so a new run has an empty
    // log. They capture this, so a run must not be copied or moved: the copy's handlers would
    // still log and clear in the first object.
    NotifyRun() {
        for (MemoryField* f : {&ring, &message, &abonents, &channels, &notify}) {
            f->onChange = [this] {
                log.push_back("change");
                calc.clearHighlight();
            };
        }
    }
    // The array must list the fields in the order of index(f). It is a temporary, but it holds
    // pointers to members, so the returned reference lives as long as the run.
    MemoryField& operator[](Field f) {
        return *std::array{&ring, &message, &abonents, &channels, &notify}[index(f)];
    }
    // The expected lists below follow this order, so {blue, blue, red} means that notify is
    // highlighted.
    std::vector<Rgb> colours() const {
        return {abonents.fontColor(), channels.fontColor(), notify.fontColor()};
    }
};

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
    ASSERT_TRUE(r.calc.calculate(c.command));

    MemoryField* target = &r[targetOf(c.command)];
    EXPECT_EQ(target->text(), c.expected);
    for (MemoryField* f : {&r.abonents, &r.channels, &r.notify}) {
        EXPECT_EQ(f->fontColor(), f == target ? clRed : clBlue);
    }
    EXPECT_EQ(r.ring.fontColor(), clBlue);
    EXPECT_EQ(r.message.fontColor(), clBlue);
}

// With 30, 15, 100, 4 and 5, time is 100 * 45 / (4 * 60) = 18.75, so 19; channels are 100 * 45 /
// (5 * 60) = 15; abonents are 5 * 60 * 4 / 45 = 26.67, so 27. Six channels give 12.5 and two give
// 37.5, ties that go to 12 and 38. The highest time asked for is 10000 * 240 / 60 = 40000, cut to
// 3650. One abonent over 3650 gives 2 / 219000, which rounds to 0 and is raised to 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, Commands,
    testing::Values(
        CommandCase{"time_at_start", Command::NotifyLength, 30, 15, 100, 4, 5, "19"},
        CommandCase{"channels_at_start_exact", Command::ChannelsCount, 30, 15, 100, 4, 5, "15"},
        CommandCase{"abonents_at_start", Command::AbonentsCount, 30, 15, 100, 4, 5, "27"},
        CommandCase{"time_tie_down_to_even", Command::NotifyLength, 30, 15, 100, 6, 5, "12"},
        CommandCase{"time_tie_up_to_even", Command::NotifyLength, 30, 15, 100, 2, 5, "38"},
        CommandCase{"time_clamped_high", Command::NotifyLength, 120, 120, 10000, 1, 5, "3650"},
        CommandCase{"channels_clamped_high", Command::ChannelsCount, 120, 120, 10000, 4, 1, "36"},
        CommandCase{"abonents_clamped_high", Command::AbonentsCount, 1, 1, 100, 36, 3650, "10000"},
        CommandCase{"channels_rounded_to_zero_shows_one", Command::ChannelsCount, 1, 1, 1, 4, 3650,
                    "1"},
        // Typed, unchecked numbers: the whole result goes to the clamp, so a negative answer is
        // the minimum, never the maximum.
        CommandCase{"negative_channels_give_minimum", Command::NotifyLength, 30, 15, 100, -4, 5,
                    "1"},
        CommandCase{"negative_ring_gives_minimum", Command::AbonentsCount, -30, 15, 100, 4, 5,
                    "1"}),
    kelvo::test::rowName);

// A zero divisor makes calculate() return false before it writes or colours anything. The divisor
// comes from channels for NotifyLength and from notify for ChannelsCount.
TEST(CommandGuard, DivisionByZeroChangesNothing) {
    struct Case : kelvo::test::NamedRow {
        Command command;
        MemoryField NotifyRun::*field;
        const char* text;
    };
    for (const Case& c : {Case{"zero channels", Command::NotifyLength, &NotifyRun::channels, "0"},
                          Case{"zero minutes", Command::ChannelsCount, &NotifyRun::notify, "0"}}) {
        SCOPED_TRACE(c.name);
        NotifyRun r;
        (r.*c.field).setText(c.text);
        // Has to follow setText(), whose change handler would turn this red back to blue. The log
        // is cleared afterwards to drop the entry that setText() made.
        r.notify.setFontColor(clRed);  // a highlight left by an earlier command stays
        r.log.clear();
        EXPECT_FALSE(r.calc.calculate(c.command));
        EXPECT_TRUE(r.log.empty());
        EXPECT_EQ(r.notify.text(), c.field == &NotifyRun::notify ? "0" : "5");
        EXPECT_EQ(r.channels.text(), c.field == &NotifyRun::channels ? "0" : "4");
        EXPECT_EQ(r.colours(), (std::vector<Rgb>{clBlue, clBlue, clRed}));
    }
}

TEST(CommandGuard, RingAndMessageCancellingOutChangesNothing) {
    NotifyRun r;
    // Message is 15, so AbonentsCount would divide by -15 + 15 = 0 although neither field is zero.
    r.ring.setText("-15");
    r.log.clear();
    EXPECT_FALSE(r.calc.calculate(Command::AbonentsCount));
    EXPECT_EQ(r.abonents.text(), "100");
    EXPECT_TRUE(r.log.empty());
    EXPECT_EQ(r.colours(), (std::vector<Rgb>{clBlue, clBlue, clBlue}));
}

TEST(CommandReads, AnEmptiedFieldReadsAsOne) {
    NotifyRun r;
    // Empty text counts as 1, not 0, so the division goes ahead: 100 * 45 / (1 * 60) = 75.
    r.channels.setText("");
    ASSERT_TRUE(r.calc.calculate(Command::NotifyLength));
    EXPECT_EQ(r.notify.text(), "75");
}

// A field that notes, by its letter, each time it is read.
class ReadField : public MemoryField {
public:
    ReadField(Field letter, std::vector<Field>& reads)
        : MemoryField(1, 10000, "7"), letter_(letter), reads_(reads) {}
    // Sees the reads because value() is virtual. It can append although it is const, since reads_
    // refers to a vector outside the object.
    long double value() const override {
        reads_.push_back(letter_);
        return MemoryField::value();
    }

private:
    Field letter_;
    std::vector<Field>& reads_;
};

TEST(CommandReads, ItsFourFieldsOnceEachInTheDesignedOrder) {
    using enum Field;
    struct Case : kelvo::test::NamedRow {
        Command command;
        // The whole list is compared, so a second read of a field or a read of the target fails
        // just as a wrong order does.
        std::vector<Field> reads;
        Field written;
    };
    const Case cases[] = {
        {"notify_length", Command::NotifyLength, {Abonents, Message, Ring, Channels}, Notify},
        {"channels_count", Command::ChannelsCount, {Abonents, Message, Ring, Notify}, Channels},
        {"abonents_count", Command::AbonentsCount, {Notify, Channels, Message, Ring}, Abonents},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Field> reads;
        ReadField r(Ring, reads), m(Message, reads), a(Abonents, reads), ch(Channels, reads),
            n(Notify, reads);
        const NotifyFields fields{r, m, a, ch, n};
        NotifyCalculator calc(fields);
        ASSERT_TRUE(calc.calculate(c.command));
        EXPECT_EQ(reads, c.reads);
        for (ReadField* f : {&r, &m, &a, &ch, &n}) {
            const bool written = f == &fields[c.written];
            EXPECT_EQ(f->fontColor(), written ? clRed : clBlue);
        }
    }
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
    ASSERT_TRUE(r.calc.calculate(Command::NotifyLength));
    EXPECT_EQ(r.notify.text(), "19");
    EXPECT_EQ(seenInsideWrite, (std::vector<Rgb>{clBlue, clBlue, clBlue}));
    EXPECT_EQ(r.colours(), (std::vector<Rgb>{clBlue, clBlue, clRed}));
}

// The second run arrives at 19 again, and writing an equal text does not call onChange, so the log
// stays empty.
TEST(Highlight, PressingTwiceKeepsTheTargetRedWithoutASecondChange) {
    NotifyRun r;
    ASSERT_TRUE(r.calc.calculate(Command::NotifyLength));
    r.log.clear();
    ASSERT_TRUE(r.calc.calculate(Command::NotifyLength));
    EXPECT_TRUE(r.log.empty());
    EXPECT_EQ(r.notify.text(), "19");
    EXPECT_EQ(r.colours(), (std::vector<Rgb>{clBlue, clBlue, clRed}));
}

TEST(Highlight, AnyChangeOfTextClearsIt) {
    for (MemoryField NotifyRun::*field :
         {&NotifyRun::ring, &NotifyRun::message, &NotifyRun::abonents}) {
        NotifyRun r;
        ASSERT_TRUE(r.calc.calculate(Command::ChannelsCount));
        ASSERT_EQ(r.channels.fontColor(), clRed);
        (r.*field).setText((r.*field).text() + "1");
        EXPECT_EQ(r.colours(), (std::vector<Rgb>{clBlue, clBlue, clBlue}));
    }
}

TEST(Highlight, TheNextCommandMovesIt) {
    NotifyRun r;
    ASSERT_TRUE(r.calc.calculate(Command::NotifyLength));
    // Starts from the 19 just written: 19 * 60 * 4 / 45 = 101.33, so abonents goes from 100 to
    // 101.
    ASSERT_TRUE(r.calc.calculate(Command::AbonentsCount));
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

// The largest fitting value needs a long double with a 64-bit mantissa, which holds 2^63 - 1
// exactly; a narrower type would round it up to 2^63, the first value refused. The fraction is
// rounded, not cut off: -3.7 gives -4.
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
