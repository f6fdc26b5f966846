#ifndef HOLDINGRANGE_H
#define HOLDINGRANGE_H

#include "measurement.h"
#include "rangeinprefix.h"

// Holding values that keep holding plus the protocol's own levels inside the selected range.
// Both ranges in the same prefix; the result has the selected range's step and prefix and no
// unit text.
dvkCommLib::RangedMeasurement_t settableHoldingRange(const dvkCommLib::RangedMeasurement_t& selected,
                                                     const dvkCommLib::RangedMeasurement_t& protocolApplied);

// Whether value lies in range.min..range.max, both ends included (within rounding noise).
bool insideRange(double value, const dvkCommLib::RangedMeasurement_t& range);

#endif
