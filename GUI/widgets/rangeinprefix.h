#ifndef RANGEINPREFIX_H
#define RANGEINPREFIX_H

#include "measurement.h"

// The range with minimum, maximum and step rescaled to `prefix` (powers of 1000).
inline dvkCommLib::RangedMeasurement_t rangeInPrefix(dvkCommLib::RangedMeasurement_t range, int prefix) {
    range.convertValue(prefix);
    return range;
}

#endif
