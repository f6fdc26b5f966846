/*
 * Builds a range's unit text: its prefix text, with the prefix index clamped into the table, then
 * its unit.
 */
#include "rangeunittext.h"

#include <algorithm>

std::string rangeUnitText(const dvkCommLib::RangedMeasurement_t& range) {
    const int prefix = std::min(std::max(static_cast<int>(range.prefix), 0), dvkCommLib::UnitPfxNum - 1);
    return dvkCommLib::unitPrefixes[static_cast<size_t>(prefix)] + range.unit;
}
