/*
 * Picks the time prefix by stepping the value by thousands, and gives the factor the axis labels
 * use.
 */
#include "timeaxisprefix.h"

#include "measurement.h"

#include <cmath>

TimeAxisPrefix TimeAxisPrefix::forWidth(double width) {
    TimeAxisPrefix t{width, dvkCommLib::UnitPfxNone};
    if (width == 0.0 || std::isinf(width)) {
        return t;
    }
    // Example: 25000 becomes 25 one prefix index higher, and 0.025 becomes 25 one index lower.
    // Steps stop at the ends of the table, and NaN passes through unchanged.
    while (std::fabs(t.value) >= 1000.0 && t.prefix < dvkCommLib::UnitPfxNum - 1) {
        t.value /= 1000.0;
        t.prefix++;
    }
    while (std::fabs(t.value) < 1.0 && t.prefix > 0) {
        t.value *= 1000.0;
        t.prefix--;
    }
    return t;
}

double TimeAxisPrefix::labelFactor(int prefix) {
    return dvkCommLib::prefixFactor(dvkCommLib::UnitPfxNone, prefix);
}
