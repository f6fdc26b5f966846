#ifndef ONSCREENPLACE_H
#define ONSCREENPLACE_H

#include <QList>
#include <QRect>

// Where a restored window goes: unchanged when it shows on one of `screens` (their available
// areas), otherwise moved onto the nearest of them, shrunk to fit if it is larger. A stored
// place may lie on a monitor no longer attached, or in a settings file edited by hand.
QRect onScreenPlace(const QRect& place, const QList<QRect>& screens);

#endif
