/*
 * Decides which parts of the arrangement to give up from the screen's free area and the docks'
 * smallest sizes. The frame, the menu bar and a width headroom come off first. The top row's width
 * and the three stacked docks' height are then compared with what is left. The choices feed one
 * another: the timer becomes a tab only when the row already runs across, and that tab's bar makes
 * the top row taller.
 */
#include "smallscreenlayout.h"

#include <algorithm>

namespace {

// Room for docks that widen once a run shows its first values (the membrane test view, the
// acquisition info): the arrangement is chosen before they do.
constexpr int WidthHeadroom = 64;

int rowWidth(const LayoutSizes& s, bool withTimer) {
    int width = s.connection.width() + s.hold.width() + s.acquisitionInfo.width() + 2 * s.separator;
    if (withTimer) {
        width += s.timers.width() + s.separator;
    }
    return width;
}

int topRowHeight(const LayoutSizes& s, bool timerWithConnection) {
    const int connection = timerWithConnection
                               ? std::max(s.connection.height(), s.timers.height()) + s.tabBar
                               : std::max(s.connection.height(), s.timers.height());
    return std::max({connection, s.hold.height(), s.acquisitionInfo.height()});
}

} // namespace

SmallScreenChoices chooseSmallScreenLayout(const QSize& freeArea, const LayoutSizes& s) {
    SmallScreenChoices c;
    // For example, 1366 free pixels with a 16-pixel frame leave 1366 - 16 - 64 = 1286 pixels to
    // fit.
    const int width = freeArea.width() - s.frame.width() - WidthHeadroom;
    const int height = freeArea.height() - s.frame.height() - s.menuBar;
    const int right = std::max(s.protocol.width(), s.dockedViews.width());
    const int left = std::max({s.compensations.width(), s.controls.width(), s.labbook.width()});

    c.topRowAcross = rowWidth(s, true) + s.separator + right > width;
    c.timerWithConnection = c.topRowAcross && rowWidth(s, true) > width;
    c.stackedPlotBar = left + s.plots.width() + right + 2 * s.separator > width;

    // The band is the height left under the top row, so moving the timer into a tab can push
    // compensations and labbook into tabs too.
    const int band = height - topRowHeight(s, c.timerWithConnection) - s.separator;
    const int stacked = s.compensations.height() + s.controls.height() + s.labbook.height() + 2 * s.separator;
    c.compensationsWithLabbook = stacked > band;
    return c;
}
