#ifndef RESTINGDISPLAY_H
#define RESTINGDISPLAY_H

#include <QString>

#include "lcddisplay.h"

// The text of a resting value: "OFF" for the off value or a value that is not a number,
// otherwise fixed notation zero-padded to 5 characters (6 with a minus sign).
QString restingValueText(double value, int decimals, double offValue);

// Read-out of the resting potential.
class RestingDisplay : public LcdDisplay {
public:
    RestingDisplay(QWidget* parent, int decimals, bool wide);

    void displayRestingValue(double value);
    void setOffValue(double value);

private:
    int decimals;
    double offValue = 0.0;
};

#endif
