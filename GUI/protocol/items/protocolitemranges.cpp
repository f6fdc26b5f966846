/*
 * Copies a device range and converts the copy to a given prefix.
 */
#include "protocolitemranges.h"

dvkCommLib::RangedMeasurement_t rangeInPrefix(dvkCommLib::RangedMeasurement_t range, int prefix) {
    range.convertValue(prefix);
    return range;
}
