/*
 * Chooses the text an LCD read-out shows for a value: OFF at the off value or NaN, Err beyond the
 * allowed bounds, and otherwise the number zero-padded to a fixed width. It also names the limit a
 * value has reached.
 */
#include "readouttexts.h"

#include <cmath>

#include "valuelimits.h"

namespace {

const QString OffText = QStringLiteral("OFF");
const QString ErrText = QStringLiteral("Err");

bool isOff(double value, double offValue) {
    return std::isnan(value) || value == offValue;
}

} // namespace

QString zeroPaddedText(double value, int decimals, int width) {
    return QString("%1").arg(value, width, 'f', decimals, QChar('0'));
}

QString holdingReadoutText(double value, double offValue, double settableMin, double settableMax, int decimals) {
    if (isOff(value, offValue)) {
        return OffText;
    }
    if (isBelow(value, settableMin) || isAbove(value, settableMax)) {
        return ErrText;
    }
    // The width counts 5 digits plus the point and the sign: 12.5 with 1 decimal has width 6 and
    // becomes 0012.5.
    const int width = 5 + (decimals > 0 ? 1 : 0) + (value < 0.0 ? 1 : 0);
    return zeroPaddedText(value, decimals, width);
}

QString compensationReadoutText(double value, double offValue, double compensableMax, int decimals) {
    if (isOff(value, offValue)) {
        return OffText;
    }
    if (isAbove(value, compensableMax)) {
        return ErrText;
    }
    return zeroPaddedText(value, decimals, value < 0.0 ? 6 : 5);
}

// Returns MAX when the value is not below max and MIN when it is not above min, with MAX checked
// first; NaN and values in between give an empty string.
QString checkSaturation(double value, double min, double max) {
    if (std::isnan(value)) {
        return QString();
    }
    if (!isBelow(value, max)) {
        return QStringLiteral("MAX");
    }
    if (!isAbove(value, min)) {
        return QStringLiteral("MIN");
    }
    return QString();
}
