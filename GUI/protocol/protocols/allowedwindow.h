#ifndef ALLOWEDWINDOW_H
#define ALLOWEDWINDOW_H

#include "measurement.h"

// The levels a protocol may ask for: inside the stimulus range both as drawn and with the
// holding delta of the amplifier's holding control added.
struct AllowedWindow {
    double min = 0.0;
    double max = 0.0;
};

// The delta's value in the unit prefix `prefix` (1000 per prefix index).
double holdingDeltaIn(const dvkCommLib::Measurement& delta, int prefix);

// The range shifted by -delta, intersected with the range itself; delta in the range's prefix.
AllowedWindow allowedWindow(const dvkCommLib::RangedMeasurement_t& range, double delta);

#endif
