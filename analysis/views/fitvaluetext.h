#ifndef FITVALUETEXT_H
#define FITVALUETEXT_H

#include "measurement.h"

#include <QString>

// Texts of fitted values, shared by the views that fit.

// Prefix index of a plotted unit from its scale to the plain unit: the power of 1000 nearest to
// the scale (to its inverse below 1; ties to the smaller power), kept within 0 to 10.
int prefixOfScale(double scale);
// The measurement moved into 1 <= |value| < 1000 by whole prefix steps within 0 to 10; a zero,
// infinite or undefined value keeps its size and takes the plain prefix when zero or infinite.
dvkCommLib::Measurement niceMeasurement(const dvkCommLib::Measurement& m);
// The lab-book text of a fitted value: moved as niceMeasurement, at most eight characters.
QString fitValueText(const dvkCommLib::Measurement& m);
// A raw parameter in the fit-value table: general format, six significant digits.
QString fitTableNumber(double value);

#endif
