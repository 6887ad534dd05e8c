/*
 * Drives the four size limits through one table of setter and getter pointers, so that the same
 * run of assignments is checked for each of them. The getter is read from inside onChange, which
 * shows both that the callback runs and that the new value is already in place by then.
 */
#include "toolkit/form/sizeconstraints.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(SizeConstraints, EachAssignmentTakesEffectAtOnceAndANegativeLimitIsNone) {
    struct Row {
        const char* name;
        void (TSizeConstraints::*set)(int);
        int (TSizeConstraints::*get)() const;
    };
    for (const Row& r :
         {Row{"maxWidth", &TSizeConstraints::setMaxWidth, &TSizeConstraints::maxWidth},
          Row{"minWidth", &TSizeConstraints::setMinWidth, &TSizeConstraints::minWidth},
          Row{"maxHeight", &TSizeConstraints::setMaxHeight, &TSizeConstraints::maxHeight},
          Row{"minHeight", &TSizeConstraints::setMinHeight, &TSizeConstraints::minHeight}}) {
        SCOPED_TRACE(r.name);
        TSizeConstraints c;
        EXPECT_EQ((c.*r.get)(), 0);
        std::vector<int> seen;
        // Told 348, 348 and -5, the callback must read 348, 348 and 0.
        c.onChange = [&] { seen.push_back((c.*r.get)()); };
        (c.*r.set)(348);
        (c.*r.set)(348);  // told again, applied again
        (c.*r.set)(-5);
        EXPECT_EQ(seen, (std::vector<int>{348, 348, 0}));
        EXPECT_EQ(c.maxWidth() + c.minWidth() + c.maxHeight() + c.minHeight(), 0)
            << "another limit changed";
    }
}

TEST(SizeConstraints, WorkWithNoOneToTell) {
    TSizeConstraints c;
    c.setMinHeight(337);
    EXPECT_EQ(c.minHeight(), 337);
}

}  // namespace
