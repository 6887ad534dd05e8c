/*
 * Runs realignChildren() on a real parent widget and compares the geometry of every child with a
 * table. Each LayoutCase gives the parent's size, the children in creation order and the
 * rectangles expected, matched by index. The cases cover stacking at the bottom and top, a client
 * child taking the rest, a child left where it was, and panels that need more height than there
 * is.
 */
#include "toolkit/widgets/alignment.h"

#include <gtest/gtest.h>

#include <QWidget>

#include "tests/support/namedrow.h"

namespace {

struct Child {
    kelvo::TAlign align;
    QRect initial;
};

struct LayoutCase : kelvo::test::NamedRow {
    QSize parent;
    std::vector<Child> children;  // in creation order
    std::vector<QRect> expected;
};

class RealignChildren : public testing::TestWithParam<LayoutCase> {};

TEST_P(RealignChildren, PlacesEachChildByItsAlign) {
    const LayoutCase& c = GetParam();
    QWidget parent;
    parent.resize(c.parent);
    std::vector<QWidget*> children;
    for (const Child& child : c.children) {
        auto* widget = new QWidget(&parent);
        widget->setGeometry(child.initial);
        // The align is handed over as a dynamic property, not as an argument, so it has to be set
        // before the call below.
        widget->setProperty("Align", QVariant::fromValue(child.align));
        children.push_back(widget);
    }
    kelvo::realignChildren(&parent);
    for (std::size_t i = 0; i < children.size(); ++i) {
        EXPECT_EQ(children[i]->geometry(), c.expected[i]) << "child " << i;
    }
}

// In the mixed case the bottom panel takes 30 of 100 and starts at 70, the top one takes 15, and
// the client gets 100 - 15 - 30 = 55 from y 15. In the last case 60 in a height of 40 puts the
// panel at 40 - 60 = -20, and the client's height stops at 0.
INSTANTIATE_TEST_SUITE_P(
    Layouts, RealignChildren,
    testing::Values(LayoutCase{"bottoms_stack_upwards_in_creation_order",
                               {100, 100},
                               {{kelvo::alBottom, {0, 0, 5, 10}}, {kelvo::alBottom, {0, 0, 5, 20}}},
                               {{0, 90, 100, 10}, {0, 70, 100, 20}}},
                    LayoutCase{"tops_stack_downwards_in_creation_order",
                               {100, 100},
                               {{kelvo::alTop, {3, 3, 5, 10}}, {kelvo::alTop, {3, 3, 5, 20}}},
                               {{0, 0, 100, 10}, {0, 10, 100, 20}}},
                    LayoutCase{"client_created_first_fills_what_top_and_bottom_leave",
                               {100, 100},
                               {{kelvo::alClient, {1, 1, 1, 1}},
                                {kelvo::alBottom, {0, 0, 5, 30}},
                                {kelvo::alTop, {0, 0, 5, 15}}},
                               {{0, 15, 100, 55}, {0, 70, 100, 30}, {0, 0, 100, 15}}},
                    LayoutCase{"unaligned_child_keeps_its_place",
                               {100, 100},
                               {{kelvo::alNone, {7, 8, 9, 10}}, {kelvo::alClient, {1, 1, 1, 1}}},
                               {{7, 8, 9, 10}, {0, 0, 100, 100}}},
                    LayoutCase{"panels_taller_than_the_parent_leave_client_empty",
                               {50, 40},
                               {{kelvo::alClient, {1, 1, 1, 1}}, {kelvo::alBottom, {0, 0, 5, 60}}},
                               {{0, 0, 50, 0}, {0, -20, 50, 60}}}),
    kelvo::test::rowName);

}  // namespace
