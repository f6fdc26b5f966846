#ifndef READOUTTEXTS_H
#define READOUTTEXTS_H

#include <QString>

// Texts of the panels' LCD read-outs, kept apart from the widgets.

// value in fixed notation, zero-padded to width characters; the zeros go after a minus sign.
QString zeroPaddedText(double value, int decimals, int width);

// Holding tuner: "OFF" for NaN or the off value, "Err" outside settableMin..settableMax,
// otherwise the value in a field of 5, 6 or 7 (6 with decimals, one more with a sign).
QString holdingReadoutText(double value, double offValue, double settableMin, double settableMax, int decimals);

// Compensation read-out: "OFF" for NaN or the off value, "Err" above the compensable maximum,
// otherwise the value in a field of 5 (6 when negative).
QString compensationReadoutText(double value, double offValue, double compensableMax, int decimals);

// Offset limit flag: "MAX" at or above max, "MIN" at or below min, "" otherwise or for NaN.
// Limits are compared as valuelimits.h does, so that step-grid noise neither hides nor shows them.
QString checkSaturation(double value, double min, double max);

#endif
