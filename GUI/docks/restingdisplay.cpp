#include "restingdisplay.h"

#include <cmath>

namespace {

constexpr int PixelsPerDigit = 16;
constexpr int DisplayHeight = 25;
constexpr int MagnitudeWidth = 5;

} // namespace

QString restingValueText(double value, int decimals, double offValue) {
    if (std::isnan(value) || value == offValue) {
        return "OFF";
    }
    // The magnitude is padded to 5, so a negative text is 6 wide with its zeros after the sign.
    const QString digits = QString::number(std::fabs(value), 'f', decimals).rightJustified(MagnitudeWidth, '0');
    return value < 0.0 ? "-" + digits : digits;
}

RestingDisplay::RestingDisplay(QWidget* parent, int decimals, bool wide) :
    LcdDisplay(parent),
    decimals(decimals) {
    const int digits = wide ? 5 : 4;
    setDigitCount(digits);
    setFixedHeight(DisplayHeight);
    setFixedWidth(PixelsPerDigit * digits);
}

void RestingDisplay::displayRestingValue(double value) {
    display(restingValueText(value, decimals, offValue));
}

void RestingDisplay::setOffValue(double value) {
    offValue = value;
}
