// Which places the docks share on a screen too small for the built arrangement: nothing on a
// large screen, more the smaller it gets.
#include <gtest/gtest.h>

#include "smallscreenlayout.h"

// In the type's own namespace, where the test framework looks for it.
static void PrintTo(const SmallScreenChoices& c, std::ostream* os) {
    *os << "across " << c.topRowAcross << ", timer with connection " << c.timerWithConnection
        << ", compensations with labbook " << c.compensationsWithLabbook << ", stacked bar " << c.stackedPlotBar;
}

namespace {

// The smallest sizes of the one-channel demo's docks as the window builds them.
LayoutSizes demoSizes() {
    LayoutSizes s;
    s.connection = {190, 52};
    s.hold = {282, 92};
    s.acquisitionInfo = {432, 70};
    s.timers = {125, 54};
    s.compensations = {349, 368};
    s.controls = {311, 176};
    s.labbook = {88, 139};
    s.protocol = {228, 222};
    s.dockedViews = {159, 211};
    s.plots = {461, 300};
    s.separator = 4;
    s.tabBar = 22;
    s.menuBar = 18;
    return s;
}

TEST(SmallScreenLayout, TheSmallerTheScreenTheMorePlacesAreShared) {
    // Worked by hand: the top row with the timer is 190 + 282 + 432 + 125 + 3 x 4 = 1041 px,
    // beside the protocol column 1041 + 4 + 228 = 1273; the middle band 349 + 461 + 228 + 8 =
    // 1046; 64 px are kept free across. Stacked, the left column is 368 + 176 + 139 + 8 = 691 px
    // below a top row of 92 px.
    const struct {
        QSize screen;
        SmallScreenChoices expected;
    } cases[] = {
        {{1600, 1000}, {false, false, false, false}},
        {{1366, 768}, {false, false, true, false}},  // 768 - 18 - 92 - 4 = 654 < 691
        {{1280, 800}, {true, false, true, false}},   // 1280 - 64 < 1273; 686 < 691
        {{1280, 1024}, {true, false, false, false}}, // 910 >= 691
        {{1024, 768}, {true, true, true, true}},     // 960 < 1041 and < 1046
    };
    for (const auto& c : cases) {
        EXPECT_EQ(chooseSmallScreenLayout(c.screen, demoSizes()), c.expected)
            << c.screen.width() << " x " << c.screen.height();
    }
}

TEST(SmallScreenLayout, AWindowFrameAndAWideViewCountToo) {
    LayoutSizes sizes = demoSizes();
    // A window manager's title bar of 30 px: 1000 - 30 - 18 - 92 - 4 = 856 still holds 691.
    sizes.frame = {0, 30};
    EXPECT_EQ(chooseSmallScreenLayout({1600, 1000}, sizes), (SmallScreenChoices{false, false, false, false}));
    // On 1366 x 900 a 300 px wide view makes the top row and the protocol column 1041 + 4 + 300
    // = 1345 > 1366 - 64.
    sizes.frame = {};
    sizes.dockedViews = {300, 211};
    EXPECT_EQ(chooseSmallScreenLayout({1366, 900}, sizes), (SmallScreenChoices{true, false, false, false}));
}

} // namespace
