/*
 * Narrows the selected range so that the holding level plus the protocol's applied levels stays
 * inside it, and tests whether a value lies in a range.
 */
#include "holdingrange.h"

#include <algorithm>

#include "valuelimits.h"

dvkCommLib::RangedMeasurement_t settableHoldingRange(const dvkCommLib::RangedMeasurement_t& selected,
                                                     const dvkCommLib::RangedMeasurement_t& protocolApplied) {
    dvkCommLib::RangedMeasurement_t settable;
    // A protocol range of -20..30 on a -100..100 selection gives -80..70. A positive protocol
    // minimum or a negative maximum leaves that bound as selected.
    settable.min = std::max(selected.min, selected.min - protocolApplied.min);
    settable.max = std::min(selected.max, selected.max - protocolApplied.max);
    settable.step = selected.step;
    settable.prefix = selected.prefix;
    return settable;
}

bool insideRange(double value, const dvkCommLib::RangedMeasurement_t& range) {
    return !std::isnan(value) && !isBelow(value, range.min) && !isAbove(value, range.max);
}
