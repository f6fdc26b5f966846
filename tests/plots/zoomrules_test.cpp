/*
 * Tests pure helpers: ZoomRules, which chooses and applies a drag mode, sizes wheel shifts and
 * counts ticks; ZoomStack, which holds the zoom history; and TimeAxisPrefix, which picks a unit
 * prefix for the time axis. Most tests walk a table of cases and stream the case name or input
 * into each failure message, so a failing row can be identified. Every helper is called with
 * literal input, and none needs a plot or an event loop.
 */
#include "timeaxisprefix.h"
#include "zoomrules.h"
#include "zoomstack.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using ZoomRules::DragMode_t;

// The limits are strict: a ratio of exactly 10 or exactly 1/10 stays a rectangle. Zero extent on
// one axis selects the other axis only, and 0/0 falls back to a rectangle. As the last two cases
// show, the ratio is multiplied by pixelRatio: 1/1 at 20 gives 20, which is above ten, and 20/1 at
// 0.1 gives 2.
TEST(ZoomRules, DragModeFollowsTheOnScreenRatioWithStrictLimits) {
    struct Case {
        const char* name;
        QPointF p;
        double pixelRatio;
        DragMode_t expected;
    };
    const QPointF origin(0.0, 0.0);
    const Case cases[] = {
        {"exactly ten", {100.0, 10.0}, 1.0, ZoomRules::DragRect},
        {"just above ten", {100.001, 10.0}, 1.0, ZoomRules::DragXOnly},
        {"exactly a tenth", {10.0, 100.0}, 1.0, ZoomRules::DragRect},
        {"just below a tenth", {10.0, 100.001}, 1.0, ZoomRules::DragYOnly},
        {"no y extent", {5.0, 0.0}, 1.0, ZoomRules::DragXOnly},
        {"no x extent", {0.0, 5.0}, 1.0, ZoomRules::DragYOnly},
        {"not a number", {0.0, 0.0}, 1.0, ZoomRules::DragRect},
        {"square", {-3.0, 3.0}, 1.0, ZoomRules::DragRect},
        {"pixel ratio turns a square into x only", {1.0, 1.0}, 20.0, ZoomRules::DragXOnly},
        {"pixel ratio turns a wide drag into a rectangle", {20.0, -1.0}, 0.1, ZoomRules::DragRect},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZoomRules::dragMode(origin, c.p, c.pixelRatio), c.expected) << c.name;
    }
}

TEST(ZoomRules, PixelRatioFactorScalesPlotUnitsToPixels) {
    // 10 s across 800 px and 2 nA across 400 px: one plot unit high is 40 times one wide.
    EXPECT_DOUBLE_EQ(ZoomRules::pixelRatioFactor(10.0, 2.0, 800, 400), 0.4);
}

// X only takes the drag's x span and the view's y span, giving (2,-5,3,10). Y only does the
// reverse, giving (0,-1,10,2).
TEST(ZoomRules, OneAxisDragsKeepTheOtherAxisOfTheView) {
    const QRectF view(0.0, -5.0, 10.0, 10.0);
    const QRectF drag(2.0, -1.0, 3.0, 2.0);
    EXPECT_EQ(ZoomRules::applyDragMode(drag, ZoomRules::DragRect, view), drag);
    EXPECT_EQ(ZoomRules::applyDragMode(drag, ZoomRules::DragXOnly, view), QRectF(2.0, -5.0, 3.0, 10.0));
    EXPECT_EQ(ZoomRules::applyDragMode(drag, ZoomRules::DragYOnly, view), QRectF(0.0, -1.0, 10.0, 2.0));
}

// A span of 10 shifts by 0.5, a twentieth of the span. Zero and positive deltas give a negative
// shift, negative deltas a positive one, and a zero span gives no shift at all.
TEST(ZoomRules, WheelLowersForZeroAndUpwardTurnsAndRaisesForDownward) {
    EXPECT_DOUBLE_EQ(ZoomRules::wheelShift(0, 10.0), -0.5);
    EXPECT_DOUBLE_EQ(ZoomRules::wheelShift(120, 10.0), -0.5);
    EXPECT_DOUBLE_EQ(ZoomRules::wheelShift(-120, 10.0), 0.5);
    EXPECT_DOUBLE_EQ(ZoomRules::wheelShift(-120, 0.0), 0.0);
}

// One tick per whole 40 pixels, rounded down: 399 gives 9, 439 gives 10 and 0 gives 0.
TEST(ZoomRules, OneMajorTickPerFortyPixels) {
    EXPECT_EQ(ZoomRules::tickCount(399), 9);
    EXPECT_EQ(ZoomRules::tickCount(400), 10);
    EXPECT_EQ(ZoomRules::tickCount(439), 10);
    EXPECT_EQ(ZoomRules::tickCount(0), 0);
}

// Reset on an empty stack gives the default (0,0,1000,1000). After pushes, reset returns the
// oldest rectangle and leaves the stack empty.
TEST(ZoomStack, PopsNewestFirstAndResetsToTheOldest) {
    ZoomStack stack;
    EXPECT_TRUE(stack.isEmpty());
    EXPECT_EQ(stack.reset(), QRectF(0.0, 0.0, 1000.0, 1000.0));
    stack.push(QRectF(1, 1, 1, 1));
    stack.push(QRectF(2, 2, 2, 2));
    stack.push(QRectF(3, 3, 3, 3));
    EXPECT_EQ(stack.pop(), QRectF(3, 3, 3, 3));
    EXPECT_EQ(stack.size(), 2);
    EXPECT_EQ(stack.reset(), QRectF(1, 1, 1, 1));
    EXPECT_TRUE(stack.isEmpty());
}

// The prefix is chosen so that the width's magnitude reads between 1 and 999: 0.25 gives prefix 4
// and 250, and 1000 moves up to prefix 6 and reads 1. The sign is kept (-0.02 reads -20). Zero,
// infinity and NaN stay at 5. Prefixes stop at 0 and 10, so extreme widths read outside 1..999,
// such as 1e25.
TEST(TimeAxisPrefix, PicksThePrefixThatShowsTheWidthFromOneTo999) {
    struct Case {
        double width;
        double value;
        int prefix;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {0.25, 250.0, 4},   {2500.0, 2.5, 6},  {0.0005, 500.0, 3},   {1.0, 1.0, 5},
        {999.0, 999.0, 5},  {1000.0, 1.0, 6},  {-0.02, -20.0, 4},    {0.0, 0.0, 5},
        {inf, inf, 5},      {1e40, 1e25, 10},  {1e-20, 1e-5, 0},
    };
    for (const Case& c : cases) {
        const TimeAxisPrefix t = TimeAxisPrefix::forWidth(c.width);
        EXPECT_EQ(t.prefix, c.prefix) << c.width;
        EXPECT_DOUBLE_EQ(t.value, c.value) << c.width;
    }
    const TimeAxisPrefix nan = TimeAxisPrefix::forWidth(std::nan(""));
    EXPECT_EQ(nan.prefix, 5);
}

// The factor is 1000 raised to (5 - prefix): prefix 4 gives 1000, prefix 3 gives 1e6 and prefix 6
// gives 0.001.
TEST(TimeAxisPrefix, LabelFactorTurnsSecondsIntoThePrefixUnit) {
    EXPECT_DOUBLE_EQ(TimeAxisPrefix::labelFactor(4), 1000.0);
    EXPECT_DOUBLE_EQ(TimeAxisPrefix::labelFactor(3), 1e6);
    EXPECT_DOUBLE_EQ(TimeAxisPrefix::labelFactor(5), 1.0);
    EXPECT_DOUBLE_EQ(TimeAxisPrefix::labelFactor(6), 0.001);
}
