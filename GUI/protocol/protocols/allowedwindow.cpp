/*
 * Narrows a stimulus range by a holding delta on one side: range −100..100 with delta 20 gives
 * −100..80, and with −20 gives −80..100.
 */
#include "allowedwindow.h"

double holdingDeltaIn(const dvkCommLib::Measurement& delta, int prefix) {
    dvkCommLib::Measurement converted = delta;
    converted.convertValue(prefix);
    return converted.value;
}

AllowedWindow allowedWindow(const dvkCommLib::RangedMeasurement_t& range, double delta) {
    if (delta >= 0.0) {
        return AllowedWindow{range.min, range.max - delta};
    }
    return AllowedWindow{range.min - delta, range.max};
}
