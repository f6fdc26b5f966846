#ifndef SMALLSCREENLAYOUT_H
#define SMALLSCREENLAYOUT_H

#include <QSize>

// What the built arrangement gives up on a screen too small for it, each only when the smallest
// sizes of the docks say it does not fit: on a large screen nothing changes.
struct SmallScreenChoices {
    // The top row takes the top-right corner, so it runs across the whole window.
    bool topRowAcross = false;
    // The timer shares the Connection dock's place, as a tab.
    bool timerWithConnection = false;
    // Compensations and labbook share one place as tabs, so the controls keep their height.
    bool compensationsWithLabbook = false;
    // The plot window's control bar in two rows.
    bool stackedPlotBar = false;

    bool operator==(const SmallScreenChoices& o) const {
        return topRowAcross == o.topRowAcross && timerWithConnection == o.timerWithConnection &&
               compensationsWithLabbook == o.compensationsWithLabbook && stackedPlotBar == o.stackedPlotBar;
    }
};

// The smallest sizes the arrangement is built from, in pixels. A column's width is its widest
// dock; the right column counts the docked analysis views, which open there during a run.
struct LayoutSizes {
    QSize connection, hold, acquisitionInfo, timers;
    QSize compensations, controls, labbook;
    // The protocol dock, and the tab group of the docked views (tab bar included).
    QSize protocol, dockedViews;
    // The plot window with its control bar in one row.
    QSize plots;
    int separator = 0;
    int tabBar = 0;
    // Menu bar and window frame.
    int menuBar = 0;
    QSize frame;
};

SmallScreenChoices chooseSmallScreenLayout(const QSize& freeArea, const LayoutSizes& sizes);

#endif
