// A GoogleTest program with a test of each outcome, whose XML results the skipped-test
// report is tested on. Not a test of its own: one of its tests fails on purpose.
#include <gtest/gtest.h>

namespace {

void needsSomethingMissing() {
    GTEST_SKIP() << "no such thing here";
}

TEST(Kinds, Passes) {
    EXPECT_EQ(1 + 1, 2);
}

TEST(Kinds, Fails) {
    EXPECT_EQ(1 + 1, 3) << "on purpose";
}

TEST(Kinds, Skips) {
    GTEST_SKIP() << "needs root";
}

// The skip returns from the helper only: the test goes on, and passes what follows.
TEST(Kinds, SkipsInAHelper) {
    needsSomethingMissing();
    EXPECT_EQ(2 + 2, 4);
}

} // namespace
