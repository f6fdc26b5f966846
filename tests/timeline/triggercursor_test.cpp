/*
 * Checks how trigger cursors order, copy and close a list. A list is sorted through the cursors'
 * operator< and then closed by appending a terminator. Cursors with equal times compare as neither
 * less. The pointer constructor carries id, edge, time and terminator flag over, both from an
 * ordinary cursor and from a terminator.
 */
#include "triggercursor.h"

#include <gtest/gtest.h>

#include <QVector>

#include <algorithm>

namespace {

TEST(TriggerCursorTest, ListSortsByTimeAndEndsWithTheTerminator) {
    // Built as the cursors manager builds it: sorted by time, then closed.
    QVector<TriggerCursor*> list{new TriggerCursor(1, true, 0.5, false), new TriggerCursor(0, false, 0.25, false)};
    // The lambda dereferences the pointers so that the sort uses the cursors' own operator<. Here
    // that puts the 0.25 s cursor ahead of the 0.5 s one.
    std::sort(list.begin(), list.end(), [](const TriggerCursor* a, const TriggerCursor* b) { return *a < *b; });
    // The terminator has to be appended after the sort: its time is 0, so sorting it in would move
    // it to the front.
    list.append(new TriggerTerminator);
    ASSERT_EQ(list.size(), 3);
    EXPECT_DOUBLE_EQ(list[0]->time, 0.25);
    EXPECT_DOUBLE_EQ(list[1]->time, 0.5);
    EXPECT_TRUE(list[2]->terminator);
    EXPECT_FALSE(list[0]->terminator || list[1]->terminator);
    // The terminator at 0 s would sort first: it stays last only because it is appended.
    EXPECT_TRUE(*list[2] < *list[0]);
    qDeleteAll(list);
}

// Different ids and edges do not break a tie of equal times, so neither cursor comes first.
TEST(TriggerCursorTest, EqualTimesAreNotLessEitherWay) {
    const TriggerCursor a(0, true, 0.125, false);
    const TriggerCursor b(3, false, 0.125, false);
    EXPECT_FALSE(a < b);
    EXPECT_FALSE(b < a);
}

TEST(TriggerCursorTest, PointerCopyKeepsTheFourFields) {
    const TriggerCursor source(2, true, 1.75, true);
    // The source has its terminator flag set so the test can show the copy carries that flag over
    // rather than resetting it.
    const TriggerCursor copy(&source);
    EXPECT_EQ(copy.id, 2);
    EXPECT_TRUE(copy.rising);
    EXPECT_DOUBLE_EQ(copy.time, 1.75);
    EXPECT_TRUE(copy.terminator);

    // A default terminator reads as id 0, falling edge and 0 s with the flag set, and a copy
    // through the pointer keeps all four.
    const TriggerTerminator terminator;
    const TriggerCursor closing(&terminator);
    EXPECT_EQ(closing.id, 0);
    EXPECT_FALSE(closing.rising);
    EXPECT_DOUBLE_EQ(closing.time, 0.0);
    EXPECT_TRUE(closing.terminator);
}

} // namespace
