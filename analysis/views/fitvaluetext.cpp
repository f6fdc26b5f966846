/*
 * Picks unit prefixes for fitted values and writes them as text. prefixOfScale maps a plot scale
 * to a prefix index, niceMeasurement shifts a measurement by whole steps of 1000, and fitValueText
 * passes the result to the dvkCommLib formatter.
 */
#include "fitvaluetext.h"

#include <cmath>

using dvkCommLib::Measurement;
using dvkCommLib::UnitPfxNone;
using dvkCommLib::UnitPfxNum;

int prefixOfScale(double scale) {
    // The negated comparison also catches NaN, so a zero, negative, NaN or infinite scale all fall
    // back to the plain prefix.
    if (!(scale > 0.0) || std::isinf(scale)) {
        return UnitPfxNone;
    }
    const bool below = scale < 1.0;
    // Below 1 the inverse is searched instead: 1e-6 becomes the target 1e6, which is matched at k
    // = 2, giving UnitPfxNone - 2.
    const double target = below ? 1.0 / scale : scale;
    int nearest = 0;
    double nearestDistance = std::fabs(1.0 - target);
    double power = 1.0;
    for (int k = 1; k < UnitPfxNum; ++k) {
        power *= 1000.0;
        const double distance = std::fabs(power - target);
        // The strict comparison keeps the earlier, smaller power when two distances tie.
        if (distance < nearestDistance) {
            nearest = k;
            nearestDistance = distance;
        }
    }
    const int prefix = below ? UnitPfxNone - nearest : UnitPfxNone + nearest;
    return prefix < 0 ? 0 : (prefix > UnitPfxNum - 1 ? UnitPfxNum - 1 : prefix);
}

Measurement niceMeasurement(const Measurement& m) {
    Measurement nice = m;
    if (nice.value == 0.0 || std::isinf(nice.value)) {
        nice.prefix = UnitPfxNone;
        return nice;
    }
    while (std::fabs(nice.value) >= 1000.0 && nice.prefix < UnitPfxNum - 1) {
        nice.prefix++;
        nice.value /= 1000.0;
    }
    // For NaN both comparisons are false, so neither loop runs. As an example, 0.0042 with the
    // plain prefix goes one step down to 4.2.
    while (std::fabs(nice.value) < 1.0 && nice.prefix > 0) {
        nice.prefix--;
        nice.value *= 1000.0;
    }
    return nice;
}

QString fitValueText(const Measurement& m) {
    return QString::fromStdString(dvkCommLib::formatMeasurement(niceMeasurement(m), 8));
}

QString fitTableNumber(double value) {
    return QStringLiteral("%1").arg(value, 0, 'g', 6);
}
