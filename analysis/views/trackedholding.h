#ifndef TRACKEDHOLDING_H
#define TRACKEDHOLDING_H

#include "measurement.h"

// The holding current after a voltage-tracking step: the control's value in picoamperes plus
// the change asked for, with the pico prefix and the control's unit.
dvkCommLib::Measurement trackedHoldingValue(const dvkCommLib::Measurement& control, double changePicoamperes);

#endif
