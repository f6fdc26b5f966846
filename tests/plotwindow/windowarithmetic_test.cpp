// The plot window's arithmetic: estimates in range units, margins, zoom spans and the sweep
// rules of persistence and visibility.
#include <gtest/gtest.h>

#include "sweeprules.h"
#include "windowzooms.h"

namespace {

// Each row gives a value, a prefix and the expected figure, for example 1500.0 at prefix 6 gives
// 1.5 and -0.07 at prefix 4 gives -70.0. The tolerance scales with the expected value, so rows of
// any size are held to the same relative precision.
TEST(WindowZooms, EstimatesBecomeTheUnitOfTheRangePrefix) {
    const struct {
        double value;
        int prefix;
        double expected;
    } table[] = {
        {2e-12, 1, 2.0}, {5e-12, 1, 5.0}, {0.25, 5, 0.25}, {1500.0, 6, 1.5}, {-0.07, 4, -70.0}, {3e-9, 2, 3.0},
    };
    for (const auto& row : table) {
        EXPECT_NEAR(WindowZooms::inPrefixUnits(row.value, row.prefix), row.expected, 1e-9 * std::abs(row.expected))
            << row.value << " prefix " << row.prefix;
    }
}

// From 2 to 5 the span is 3, so a tenth of it is 0.3 and the range becomes 1.7 to 5.3. A
// zero-width span has nothing to widen by.
TEST(WindowZooms, NiceRangeWidensByATenthOnEachSide) {
    double lower = 2.0, upper = 5.0;
    WindowZooms::niceRange(lower, upper);
    EXPECT_DOUBLE_EQ(lower, 1.7);
    EXPECT_DOUBLE_EQ(upper, 5.3);
    lower = upper = 4.0; // an empty span stays
    WindowZooms::niceRange(lower, upper);
    EXPECT_DOUBLE_EQ(lower, 4.0);
    EXPECT_DOUBLE_EQ(upper, 4.0);
}

TEST(WindowZooms, HorizontalSpans) {
    const struct {
        bool in, gapFree;
        double lo, w, start, width;
    } table[] = {
        {true, true, 0.0, 2.0, 0.0, 1.0},       {false, true, 0.0, 2.0, 0.0, 4.0},
        {true, false, 0.0, 0.1, 0.025, 0.05},   {false, false, 0.025, 0.05, 0.0, 0.1},
        {true, true, 0.3, 2.0, 0.0, 1.0}, // a gap-free screen always starts at 0
    };
    // Zooming in halves the width and zooming out doubles it. A gap-free span restarts at 0, while
    // the other kind keeps its centre: 0 to 0.1 zoomed in becomes 0.025 to 0.075, both centred on
    // 0.05.
    for (const auto& row : table) {
        const WindowZooms::Span s = row.in ? WindowZooms::horzZoomIn(row.lo, row.w, row.gapFree)
                                           : WindowZooms::horzZoomOut(row.lo, row.w, row.gapFree);
        EXPECT_NEAR(s.start, row.start, 1e-12);
        EXPECT_NEAR(s.width, row.width, 1e-12);
    }
    // The vertical zoom keeps its centre: a span from -100 with width 200 is centred on 0, so
    // halving it starts at -50.
    EXPECT_DOUBLE_EQ(WindowZooms::vertZoomIn(-100.0, 200.0).start, -50.0);
    EXPECT_DOUBLE_EQ(WindowZooms::vertZoomOut(-100.0, 200.0).width, 400.0);
}

TEST(SweepRules, PersistenceShowsTheLastSweepsAndColoursTheNewest) {
    // Ten sweeps, persistence 3.
    for (int k = 0; k < 10; k++) {
        // Of ten sweeps, indices 7, 8 and 9 are the last three, so only they show, and only 9 is
        // typed as the newest.
        EXPECT_EQ(SweepRules::shownUnderPersistence(k, 10, 3), k >= 7) << k;
        EXPECT_EQ(SweepRules::typeUnderPersistence(k, 10, 3), k == 9 ? SweepRules::NewestSweep : SweepRules::OlderSweep);
        // Persistence 0 lifts the limit: every sweep shows and each is typed as the newest.
        EXPECT_TRUE(SweepRules::shownUnderPersistence(k, 10, 0));
        EXPECT_EQ(SweepRules::typeUnderPersistence(k, 10, 0), SweepRules::NewestSweep);
    }
    // Persistence beyond the sweeps shows all.
    EXPECT_TRUE(SweepRules::shownUnderPersistence(0, 3, 100));
}

TEST(SweepRules, SelectionAndListIndices) {
    // Two channels per kind: index 6 and 7 are sweep 3, chosen by entry 4.
    EXPECT_EQ(SweepRules::sweepOf(6, 2), 3);
    EXPECT_EQ(SweepRules::sweepOf(7, 2), 3);
    EXPECT_TRUE(SweepRules::shownUnderSelection(3, 4));
    EXPECT_FALSE(SweepRules::shownUnderSelection(2, 4));
    // Entry 0 shows any sweep, while -1 shows none, not even sweep 0.
    EXPECT_TRUE(SweepRules::shownUnderSelection(2, 0));
    EXPECT_FALSE(SweepRules::shownUnderSelection(0, -1));
    // With these counts sweep 4 fits but 5 does not, and a negative sweep does not fit either.
    EXPECT_TRUE(SweepRules::sweepFits(4, 10, 2));
    EXPECT_FALSE(SweepRules::sweepFits(5, 10, 2));
    EXPECT_FALSE(SweepRules::sweepFits(-1, 10, 2));
}

} // namespace
