#ifndef READOUTGEOMETRY_H
#define READOUTGEOMETRY_H

#include <QLCDNumber>

// The panels' read-outs are 25 pixels high and 16 pixels wide per digit.
constexpr int ReadoutHeight = 25;
constexpr int ReadoutPixelsPerDigit = 16;

// Sets the digit count and the fixed size that goes with it.
inline void setReadoutDigits(QLCDNumber* readout, int digits) {
    readout->setDigitCount(digits);
    readout->setFixedHeight(ReadoutHeight);
    readout->setFixedWidth(ReadoutPixelsPerDigit * digits);
}

inline int readoutWidth(const QLCDNumber* readout) {
    return ReadoutPixelsPerDigit * readout->digitCount();
}

#endif
