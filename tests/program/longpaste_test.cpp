#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <algorithm>
#include <ostream>
#include <random>

#include "tests/program/programwindow.h"
#include "tests/program/referencerules.h"
#include "tests/support/hugetext.h"
#include "tests/support/namedrow.h"
#include "tests/support/qtvalues.h"

namespace kelvo::test {
namespace {

struct Row : kelvo::test::NamedRow {
    int field;
    bool digits;  // or junk
};

long double& valueOf(Values& v, int field) {
    std::array<long double*, kFieldCount> all{&v.ring, &v.message, &v.abonents, &v.channels,
                                              &v.notify};
    return *all[field];
}

class LongPaste : public testing::TestWithParam<Row> {
protected:
    void SetUp() override {
        std::mt19937_64 rng(GetParam().field);
        text = hugeText(rng, GetParam().digits);
        field = w.field(GetParam().field);
    }
    // Replaces the whole text of the field with the long one, as the operator would.
    void pasteOver() {
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        w.paste(text);
        QCoreApplication::processEvents();
    }

    ProgramWindow w;
    QString text;
    TRxSpinEdit* field = nullptr;
};

// The line edit takes a paste up to its length limit and cuts off the rest.
TEST_P(LongPaste, TheFieldShowsThePasteUpToItsLengthLimit) {
    pasteOver();
    const QString shown = field->text();
    EXPECT_EQ(shown.size(), std::min<qsizetype>(text.size(), field->maxLength()));
    EXPECT_TRUE(text.startsWith(shown));
    EXPECT_GT(shown.size(), 10) << "long enough to lie outside 32 bits";
}

TEST_P(LongPaste, EveryCommandReadsItAsOne) {
    for (const CommandRule& rule : kCommands) {
        const Command command = rule.command;
        TRxSpinEdit* target = w.field(ProgramWindow::targetOf(command));
        pasteOver();
        Values read = w.values();
        valueOf(read, GetParam().field) = 1;
        const auto expected = ReferenceRules::result(command, read, target->maxValue());
        ASSERT_TRUE(expected);
        w.clickButton(command);
        QCoreApplication::processEvents();
        EXPECT_EQ(target->text(), *expected) << target->objectName().toStdString();
        EXPECT_EQ(target->fontQColor(), kRed) << target->objectName().toStdString();
    }
}

TEST_P(LongPaste, LeavingKeepsItAndAStepCountsFromOne) {
    pasteOver();
    const QString pasted = field->text();
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_TRUE(field->text() == pasted);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Up);
    EXPECT_EQ(field->text(), ReferenceRules::write(1 + 1, field->maxValue()));
}

INSTANTIATE_TEST_SUITE_P(Pastes, LongPaste,
                         testing::Values(Row{"DigitsIntoRingLength", kRing, true},
                                         Row{"DigitsIntoAbonentsCount", kAbonents, true},
                                         Row{"JunkIntoMessageLength", kMessage, false},
                                         Row{"JunkIntoChannelsCount", kChannels, false},
                                         Row{"DigitsIntoNotifyLength", kNotify, true}),
                         kelvo::test::rowName);

}  // namespace
}  // namespace kelvo::test
