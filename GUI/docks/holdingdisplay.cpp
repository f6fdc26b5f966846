/*
 * Stores the off value, the settable bounds and the decimals, and passes them with each value to
 * holdingReadoutText. The setters only store, so the read-out changes at the next
 * displayHoldingValue call.
 */
#include "holdingdisplay.h"

#include "readoutgeometry.h"
#include "readouttexts.h"

HoldingDisplay::HoldingDisplay(QWidget* parent, bool wide) :
    LcdDisplay(parent) {
    setReadoutDigits(this, wide ? 6 : 5);
}

void HoldingDisplay::displayHoldingValue(double value) {
    display(holdingReadoutText(value, offValue, settableMin, settableMax, decimals));
}

void HoldingDisplay::setOffValue(double value) {
    offValue = value;
}

void HoldingDisplay::setDecimalDigits(int digits) {
    decimals = digits;
}

void HoldingDisplay::setSettableRange(double minimum, double maximum) {
    settableMin = minimum;
    settableMax = maximum;
}
