/*
 * An LCD read-out that formats each value with compensationReadoutText, using the off value,
 * compensable maximum and decimals it holds. The setters only store, so their effect shows on the
 * next displayCompensationValue.
 */
#include "compensationdisplay.h"

#include "readoutgeometry.h"
#include "readouttexts.h"

CompensationDisplay::CompensationDisplay(QWidget* parent, int decimals, bool fiveDigits) :
    LcdDisplay(parent),
    decimals(decimals) {
    setReadoutDigits(this, fiveDigits ? 5 : 4);
}

void CompensationDisplay::displayCompensationValue(double value) {
    display(compensationReadoutText(value, offValue, compensableMax, decimals));
}

void CompensationDisplay::setOffValue(double value) {
    offValue = value;
}

void CompensationDisplay::setDecimalDigits(int digits) {
    decimals = digits;
}

void CompensationDisplay::setCompensableMax(double value) {
    compensableMax = value;
}
