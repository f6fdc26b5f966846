/*
 * Turns measurements into display text and units, showing "-" for values that are not numbers or
 * that must not be negative.
 */
#include "measurementtext.h"

#include <cmath>

QString measurementText(const dvkCommLib::Measurement& m) {
    if (std::isnan(m.value)) {
        return QStringLiteral("-");
    }
    return QString::fromStdString(dvkCommLib::formatNiceMeasurement(m));
}

QString nonNegativeMeasurementText(const dvkCommLib::Measurement& m) {
    return isNonNegative(m) ? measurementText(m) : QStringLiteral("-");
}

QString unitText(const dvkCommLib::Measurement& m) {
    // A prefix index outside the table falls back to the no-prefix entry instead of reading past
    // it.
    const bool known = m.prefix >= 0 && m.prefix < dvkCommLib::UnitPfxNum;
    const std::string& prefix = dvkCommLib::unitPrefixes[known ? m.prefix : dvkCommLib::UnitPfxNone];
    return QString::fromStdString(prefix + m.unit);
}

bool isNonNegative(const dvkCommLib::Measurement& m) {
    // NaN compares false, so it counts as not non-negative.
    return m.value >= 0.0;
}
