#ifndef TESTS_XVFB_READMESCREENS_H
#define TESTS_XVFB_READMESCREENS_H

// What the README's "Screens" section tells a user of the window on a small screen, read from
// its sentences: the test holds the window to what a person was told.

#include <QSize>
#include <QStringList>

struct ReadmeScreens {
    // "The smallest screen the window fits is W x H".
    QSize smallest;
    // "narrower than about N pixels, the top row of docks runs across the whole window".
    int topRowAcrossBelowWidth = 0;
    // "up to about N pixels high, the "Labbook" is a tab beside "Compensations"".
    int labbookTabUpToHeight = 0;
    // "on W x H the plot window's control bar takes two rows, and the "Timer" keeps its place at
    // the right end of the top row".
    QSize twoRowBar;
    // "On W x H the arrangement is the one described below, unchanged".
    QSize unchanged;
    // The sentences not found, as the README said them when this was written.
    QStringList missing;
};

ReadmeScreens readReadmeScreens(const QString& path);

#endif
