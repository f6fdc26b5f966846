#ifndef DOCKLABELS_H
#define DOCKLABELS_H

#include <QString>

#include "measurement.h"

// Texts of the protocol dock's status row.

// "Sweep n/total"; empty when total is 0 or less (gap-free runs).
QString sweepLabelText(int sweep, int total);
// The applied level: "Vc" or "Ic" (stimulus) and "Vhold" or "Ihold" (holding level), the
// value without decimals, then the range's prefix text and unit. Modality 0 gives the
// voltage-clamp forms, any other the current-clamp forms.
QString stimulusLabelText(int modality, double value, const dvkCommLib::RangedMeasurement_t& range);
QString holdLabelText(int modality, double value, const dvkCommLib::RangedMeasurement_t& range);

#endif
