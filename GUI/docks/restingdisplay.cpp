/*
 * Turns a resting value into LCD text and shows it. `restingValueText` picks "OFF" or zero-padded
 * fixed text, and `RestingDisplay` supplies its stored decimals and off value.
 */
#include "restingdisplay.h"

#include <cmath>

#include "readoutgeometry.h"
#include "readouttexts.h"

QString restingValueText(double value, int decimals, double offValue) {
    if (std::isnan(value) || value == offValue) {
        return "OFF";
    }
    // A minus sign takes one place, so a negative value gets a field of 6. For example, -12.3 with
    // one decimal becomes "-012.3".
    return zeroPaddedText(value, decimals, value < 0.0 ? 6 : 5);
}

RestingDisplay::RestingDisplay(QWidget* parent, int decimals, bool wide) :
    LcdDisplay(parent),
    decimals(decimals) {
    setReadoutDigits(this, wide ? 5 : 4);
}

void RestingDisplay::displayRestingValue(double value) {
    display(restingValueText(value, decimals, offValue));
}

void RestingDisplay::setOffValue(double value) {
    offValue = value;
}
