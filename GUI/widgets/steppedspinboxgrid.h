#ifndef STEPPEDSPINBOXGRID_H
#define STEPPEDSPINBOXGRID_H

#include <QLocale>
#include <QString>

// Arithmetic of the stepped spin box, kept apart from the widget so it can be checked alone.
// Every function takes the box's current step, range and decimals. A step that is not a
// positive finite number defines no grid: callers then fall back to the plain spin box.
namespace SteppedSpinBoxGrid {

// Decimals the box shows for a step: 0 to 3, within a tolerance of 0.05.
int decimalsForStep(double step);

// True when the step defines a grid (positive and finite).
bool hasGrid(double step);

// The value n steps from the grid point nearest to `value`, kept inside [min, max].
double stepFrom(double value, int steps, double step, double min, double max);

// True when `value` lies within half a unit of the last shown decimal from a grid point.
bool isOnGrid(double value, double step, int decimals);

// The text a rejected entry is replaced with: the nearest grid point, moved one step back
// into the range when it falls just outside, written with `locale` and at most `decimals`
// digits after the point.
QString fixupText(double value, double step, double min, double max, int decimals, const QLocale& locale);

} // namespace SteppedSpinBoxGrid

#endif
