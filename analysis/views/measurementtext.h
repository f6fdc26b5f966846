#ifndef MEASUREMENTTEXT_H
#define MEASUREMENTTEXT_H

#include "measurement.h"

#include <QString>

// Unit text of resistances: the ohm sign, U+03A9, in UTF-8.
constexpr char ohmUnit[] = "\xCE\xA9";

// The nice text of a measurement ("12.3 mV"), or "-" when its value is not a number.
QString measurementText(const dvkCommLib::Measurement& m);
// As measurementText, but "-" also for a negative value: estimates that cannot be physical.
QString nonNegativeMeasurementText(const dvkCommLib::Measurement& m);
// The prefix text of the measurement's prefix index followed by its unit ("mV", " A").
QString unitText(const dvkCommLib::Measurement& m);
// True when the value is a number and not negative.
bool isNonNegative(const dvkCommLib::Measurement& m);

#endif
